#pragma once
// Everything an editor is told about a program, worked out from its text at once after each
// change, in one reading of its lines by the checker: the outline of labels, loops and
// variables, and the diagnostics: the checker's warnings with the stretch of the line each is about, and
// as errors what the translation drops or refuses (a label past the table, a loop too deep or
// never closed, a FOR bound that cannot be computed, a source of too many lines).

#include "program_outline.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvan::lsp {

struct Diagnostic {
    std::int32_t line = 0;  // from 1
    std::int32_t start = 0; // characters of the line as read, from 0
    std::int32_t end = 0;   // past the last character meant
    bool error = false;
    std::string message; // UTF-8
};

struct ProgramAnalysis {
    ProgramOutline outline;
    std::vector<Diagnostic> diagnostics; // in line order
};

// The analysis of a document's text (UTF-8, as the editor holds it).
[[nodiscard]] ProgramAnalysis AnalyseProgram(std::string_view text);

// The stretch a warning at a 1-based column is about: the quoted text, name or word that
// begins there; the line from its first non-blank character when the column is 0.
void WarningStretch(std::string_view line, std::int32_t column, std::int32_t& start, std::int32_t& end);

} // namespace orvan::lsp
