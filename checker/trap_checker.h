#pragma once
// The trap checker: reads a BASIC source the way the translator reads it and warns about the
// places where the dialect does something other than what the line seems to say: names that
// the textual substitution rewrites inside other names, literals and function names; lines
// that the translator's keyword rules turn into labels, jumps or loops; jumps that find the
// wrong label or none; FOR bounds that are not constant or do not fit the 16-bit counter;
// statements swallowed by a statement that takes the rest of the line; words skipped as no
// statement; and the limits of the store, of PRINT and of the loop tables.
//
// It never runs the program. Where the order in which names are created matters, it takes
// the order of the source, counting names created inside a loop or a backward jump as
// existing on every line of that loop.

#include "line_rules.h"
#include "source_reader.h"
#include "warnings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvan::check {

inline constexpr int MaxVariables = 151;
inline constexpr int MaxNameLength = 22;
inline constexpr int MaxPrintItems = 5;

// What the check of one source found.
struct CheckResult {
    std::vector<Warning> warnings; // ordered by line
    std::int32_t line_count = 0;   // counted as the translator counts them
    bool too_long = false;         // more lines than the translator takes: not checked
};

// Told what the translator's rules made of each line as the check reads it, for a caller that
// follows the program's structure too (the language server) without translating it again.
class LineObserver {
  public:
    virtual ~LineObserver() = default;
    virtual void line_read(std::int32_t line, const SourceLine& source, const LineOutcome& out) = 0;
};

// Every warning for the source, or a source of more than MaxSourceLines lines refused as the
// translator refuses it (its lines are then counted, not checked, and not observed).
[[nodiscard]] CheckResult CheckSource(SourceReader& reader, LineObserver* observer = nullptr);
// The warnings for a source held in memory.
[[nodiscard]] std::vector<Warning> CheckSource(std::string_view source);

} // namespace orvan::check
