/*
 * Rewrites ShortTexts without ever lengthening them and classifies expressions by plain substring
 * search, with no state kept between calls.
 */
#include "text_rules.h"

namespace orvan {

void UpperOutsideQuotesInPlace(ShortText& text)
{
    int length = text.length();
    if (length == 0)
        return;
    char* chars = text.data();
    // A quote at index 0 is counted here, so the loop starts at 1 and does not toggle it twice.
    bool inside = chars[0] == '"';
    chars[0] = UpperLetter(chars[0]);
    for (int i = 1; i < length; ++i) {
        if (chars[i] == '"')
            inside = !inside;
        if (!inside)
            chars[i] = UpperLetter(chars[i]);
    }
}

ShortText UpperOutsideQuotes(const ShortText& text)
{
    ShortText result = text;
    UpperOutsideQuotesInPlace(result);
    return result;
}

bool IsStringExpression(std::string_view text)
{
    bool marked = text.find('"') != std::string_view::npos || text.find('$') != std::string_view::npos;
    // LEN and ASC yield numbers from string arguments, so LEN(A$) gives false despite its $.
    return marked && text.find("LEN") == std::string_view::npos && text.find("ASC") == std::string_view::npos;
}

void TrimSpaces(ShortText& text)
{
    int start = 0;
    int end = text.length();
    while (start < end && text[start] == ' ')
        ++start;
    while (end > start && text[end - 1] == ' ')
        --end;
    if (start > 0 || end < text.length())
        text = text.substr(start, end - start);
}

void RemoveBlanks(ShortText& text)
{
    char* chars = text.data();
    // kept never passes i, so no unread character is overwritten.
    int kept = 0;
    for (int i = 0; i < text.length(); ++i)
        if (chars[i] != ' ')
            chars[kept++] = chars[i];
    text.set_length(kept);
}

} // namespace orvan
