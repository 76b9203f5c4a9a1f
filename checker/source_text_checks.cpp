#include "source_text_checks.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace orvan::check {
namespace {

std::int32_t column_at(std::size_t at)
{
    return static_cast<std::int32_t>(at) + 1;
}

// The name of a control character as the warning gives it.
std::string control_name(unsigned char c)
{
    if (c == '\t')
        return "a tab";
    char code[8];
    std::snprintf(code, sizeof code, "%d", c);
    return std::string("the control character ") + code;
}

// A tab or another control character among the blanks that open the line makes the first word
// no statement.
void check_line_start(std::string_view text, std::int32_t line, Warnings& warnings)
{
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    if (at == text.size())
        return;
    auto c = static_cast<unsigned char>(text[at]);
    if (c >= 32 && c != 127)
        return;
    std::size_t rest = text.find_first_not_of(" \t\x0b\x0c", at);
    if (rest == std::string_view::npos || static_cast<unsigned char>(text[rest]) < 32)
        return; // a line of blanks and tabs only does nothing either way
    warnings.add(line, column_at(at),
                 "the line begins with " + control_name(c) +
                     ", which is no blank: its first word is no statement and the line does nothing; "
                     "indent with blanks");
}

// An odd quote opens a text that runs to the end of the line.
void check_quotes(std::string_view text, std::int32_t line, Warnings& warnings)
{
    std::size_t open = std::string_view::npos;
    for (std::size_t at = 0; at < text.size(); ++at)
        if (text[at] == '"')
            open = open == std::string_view::npos ? at : std::string_view::npos;
    if (open != std::string_view::npos)
        warnings.add(line, column_at(open),
                     "this quote is never closed: the quoted text runs to the end of the line; add the "
                     "closing \"");
}

// A separator inside a quoted text stands apart like any other: it gets a blank on each side.
void check_quoted_separators(std::string_view text, std::int32_t line, Warnings& warnings)
{
    bool quoted = false;
    std::size_t opened = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        char c = text[at];
        if (c == '"') {
            quoted = !quoted;
            opened = at;
            continue;
        }
        if (!quoted || (c != ',' && c != ';' && c != ':'))
            continue;
        std::size_t close = text.find('"', at);
        std::string_view literal = text.substr(
            opened, close == std::string_view::npos ? std::string_view::npos : close + 1 - opened);
        warnings.add(line, column_at(at),
                     std::string("the \"") + c + "\" inside the quoted text " + std::string(literal) +
                         " gets a blank on each side (\"" + c +
                         "\" always stands apart): write the text without it, or accept the blanks");
        return; // one per line: the others are spaced out the same way
    }
}

} // namespace

Warning ByteOrderMarkWarning()
{
    return {
        1,
        "the source begins with a byte-order mark: the file was saved with one; save it without (as plain "
        "text) so that every program reader takes the first line",
        1};
}

void CheckSourceText(const ShortText& text, std::int32_t line, bool runs_statements, Warnings& warnings)
{
    std::string_view view = text.view();
    if (line == 1 && view.starts_with(ByteOrderMark)) {
        warnings.add({ByteOrderMarkWarning()});
        view.remove_prefix(ByteOrderMark.size());
    }
    check_line_start(view, line, warnings);
    check_quotes(view, line, warnings);
    if (runs_statements)
        check_quoted_separators(view, line, warnings);
}

} // namespace orvan::check
