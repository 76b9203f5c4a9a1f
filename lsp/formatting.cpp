/*
 * Lays out program lines and reports the ones that change. FormatLines passes each line and its
 * loop depth to FormatLine, which replaces the leading blanks by an indent and upper-cases the
 * letters outside quotes.
 */
#include "formatting.h"

#include "runtime/base/short_text.h"
#include "runtime/base/text_rules.h"

namespace orvan::lsp {
namespace {

constexpr std::int32_t IndentPerLoop = 2;

// The number of characters of a UTF-8 text, as the source is read (one per character).
std::size_t characters(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

std::string FormatLine(std::string_view line, std::int32_t depth)
{
    std::size_t blanks = line.find_first_not_of(' ');
    if (blanks == std::string_view::npos)
        return {};
    std::string_view body = line.substr(blanks);
    std::string text;
    std::size_t indent = static_cast<std::size_t>(std::max(depth, 0) * IndentPerLoop);
    std::size_t capacity = static_cast<std::size_t>(ShortText::Capacity);
    // With a capacity of 255, a line of 250 characters, two of them leading blanks, at depth 4
    // would become 248 + 8 = 256 long, so it keeps its two blanks.
    if (characters(line) > capacity || characters(body) + indent > capacity)
        indent = blanks;
    text.assign(indent, ' ');
    // As UpperOutsideQuotes: each quote flips whether the letters after it keep their case.
    bool inside = false;
    for (char c : body) {
        if (c == '"')
            inside = !inside;
        text += inside ? c : UpperLetter(c);
    }
    return text;
}

std::vector<LineEdit> FormatLines(const std::vector<std::string_view>& lines,
                                  const std::vector<std::int32_t>& depth)
{
    std::vector<LineEdit> edits;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines beyond the end of depth count as outside any loop.
        std::int32_t loops = i < depth.size() ? depth[i] : 0;
        std::string formatted = FormatLine(lines[i], loops);
        if (formatted != lines[i])
            edits.push_back({static_cast<std::int32_t>(i), std::move(formatted)});
    }
    return edits;
}

} // namespace orvan::lsp
