#pragma once
// The layout of a program that changes nothing it does: every letter outside quotes
// upper-cased (the translator and the runtime upper-case them anyway), each loop's lines
// indented by two blanks per loop around them (leading blanks are removed by the translator;
// a tab is no blank and stays), and lines of blanks emptied. A line whose indented form would
// pass 255 characters keeps its leading blanks, so that the cut at 255 falls where it fell.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvan::lsp {

struct LineEdit {
    std::int32_t line = 0; // from 0
    std::string text;      // the line's new text, without its line end
};

// The edits of a document: lines are its lines (UTF-8), depth the loops open around each
// line (from the program's outline).
[[nodiscard]] std::vector<LineEdit> FormatLines(const std::vector<std::string_view>& lines,
                                                const std::vector<std::int32_t>& depth);

// One line in its formatted form.
[[nodiscard]] std::string FormatLine(std::string_view line, std::int32_t depth);

} // namespace orvan::lsp
