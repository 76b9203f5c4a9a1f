#pragma once
// The text rules every layer shares: upper-casing outside double quotes, trimming and
// removing blanks, and the test that tells a string expression from a numeric one.

#include "short_text.h"

#include <string_view>

namespace orvan {

[[nodiscard]] constexpr char UpperLetter(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Upper-cases the letters a to z outside double-quoted stretches.
[[nodiscard]] ShortText UpperOutsideQuotes(const ShortText& text);
void UpperOutsideQuotesInPlace(ShortText& text);

// True when the text holds a double quote or "$", and neither "LEN" nor "ASC".
[[nodiscard]] bool IsStringExpression(std::string_view text);
[[nodiscard]] inline bool IsStringExpression(const ShortText& text)
{
    return IsStringExpression(text.view());
}

// Removes leading and then trailing blanks in place.
void TrimSpaces(ShortText& text);

// Removes every blank (character 32) in place.
void RemoveBlanks(ShortText& text);

} // namespace orvan
