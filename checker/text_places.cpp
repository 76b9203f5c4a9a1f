/*
 * Places a position in a statement text by plain scans: quotes toggle from the start of the text,
 * and a word grows outward until a character no name holds.
 */
#include "text_places.h"

namespace orvan::check {

bool is_name_char(char c)
{
    // Lower-case letters end a word.
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' || c == '_' || c == '.';
}

bool inside_quotes(std::string_view text, std::size_t at)
{
    bool inside = false;
    for (std::size_t i = 0; i < at && i < text.size(); ++i)
        if (text[i] == '"')
            inside = !inside;
    return inside;
}

std::string quoted_around(std::string_view text, std::size_t at)
{
    std::size_t open = text.rfind('"', at);
    std::size_t close = text.find('"', at);
    if (open == std::string_view::npos)
        open = 0;
    // An unclosed quote runs to the end of the text: position 7 in PRINT "AB gives "AB.
    std::size_t end = close == std::string_view::npos ? text.size() : close + 1;
    return std::string(text.substr(open, end - open));
}

std::string word_around(std::string_view text, std::size_t at, std::size_t length)
{
    std::size_t begin = at;
    while (begin > 0 && is_name_char(text[begin - 1]))
        --begin;
    std::size_t end = at + length;
    while (end < text.size() && is_name_char(text[end]))
        ++end;
    return std::string(text.substr(begin, end - begin));
}

} // namespace orvan::check
