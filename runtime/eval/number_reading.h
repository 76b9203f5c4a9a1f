#pragma once
// Reading expression text: the character classes of number texts, the scanners the
// evaluator's layers share to read numbers and bracket groups out of expression text, and the
// decimal reading of a whole text.
//
// Positions are 1-based, as the evaluator's scanners count; a position outside 1 to the
// length holds no character, so every test on it fails.

#include "../base/numbers.h"
#include "../base/short_text.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace orvan {

// The characters a number's text is made of. A "+" or "-" directly after an "E" also belongs
// to the number (the sign of its exponent).
inline constexpr std::string_view NumberChars = "0123456789.E";
// A "+" or "-" in front of a number that follows one of these (or begins the text) is the
// number's own sign.
inline constexpr std::string_view OperatorChars = "&*+-/|";

namespace char_class {
inline constexpr std::uint8_t Digit = 1;
inline constexpr std::uint8_t Number = 2;   // one of NumberChars
inline constexpr std::uint8_t Operator = 4; // one of OperatorChars
inline constexpr std::uint8_t Sign = 8;     // "+" or "-"

constexpr std::array<std::uint8_t, 256> make_table()
{
    std::array<std::uint8_t, 256> table{};
    for (char c : NumberChars)
        table[static_cast<unsigned char>(c)] |= Number;
    for (char c = '0'; c <= '9'; ++c)
        table[static_cast<unsigned char>(c)] |= Digit;
    for (char c : OperatorChars)
        table[static_cast<unsigned char>(c)] |= Operator;
    table['+'] |= Sign;
    table['-'] |= Sign;
    return table;
}
inline constexpr std::array<std::uint8_t, 256> Table = make_table();
} // namespace char_class

[[nodiscard]] constexpr bool IsNumberChar(char c)
{
    return (char_class::Table[static_cast<unsigned char>(c)] & char_class::Number) != 0;
}
[[nodiscard]] constexpr bool IsOperatorChar(char c)
{
    return (char_class::Table[static_cast<unsigned char>(c)] & char_class::Operator) != 0;
}
[[nodiscard]] constexpr bool IsSignChar(char c)
{
    return c == '+' || c == '-';
}
[[nodiscard]] constexpr bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

static_assert(IsNumberChar('E') && !IsNumberChar('e') && !IsNumberChar('+'));
static_assert(IsOperatorChar('|') && !IsOperatorChar('^') && !IsOperatorChar('E'));

// The position just after the number text that starts at position: a run of NumberChars,
// with the "+" or "-" that directly follows an "E".
// A stored number form is passed at once.
// Held to NumberEndReference by NumberReadingDifferential.* in tests/unit/number_text_test.cpp
[[nodiscard]] int NumberEnd(const ShortText& text, int position);

// Reads a run of "+" and "-" from position; the position is left after it. -1 when the run
// holds an odd number of "-", else +1.
[[nodiscard]] int ReadSigns(const ShortText& text, int& position);

// A run of signs, then a number text, read from position; the position is left on the first
// character after the number. An empty number reads as 0.
[[nodiscard]] Real ReadNumber(const ShortText& text, int& position);

// Cuts the number at the end of an accumulated text off it and returns its value. A sign in
// front of the number goes with it only when the sign begins the text or follows another sign
// or operator character: in "2-3" the "-" stays as the binary minus. 0 when the text does not
// end with a number (a lone sign may still be taken then).
[[nodiscard]] Real TakeTrailingNumber(ShortText& accumulated);

// The contents of the bracket group that opens at position (which must be on a "("), up to
// its matching ")"; the position is left past that ")". When the text ends before the
// matching ")", everything after the "(" is returned and the position is left past the end.
[[nodiscard]] ShortText BracketContents(const ShortText& text, int& position);

// The decimal reading of a whole text: leading blanks, an optional sign, digits with at most
// one point (a lone point reads as 0), optionally "E" or "e", an optional sign and at least
// one digit. Any other text, an exponent outside -63 to 63, or a value outside the number
// range reads as 0. The reading is correctly rounded.
// A text in the stored number form is read by a direct path that gives the same value.
// Held to TextToNumberReference by NumberReadingDifferential.* in tests/unit/number_text_test.cpp
[[nodiscard]] Real TextToNumber(std::string_view text);

// The two steps of TextToNumber's general reading, the one every text takes that is not in
// the stored number form. ReadWholeNumber is public only for the reference that tests hold
// TextToNumber to, which takes both steps without the direct path; TextToNumber reads with
// the same function inside its module.
// The blanks before a number text and its one sign, taken.
struct SignedStart {
    const char* digits;
    bool negative;
};
[[nodiscard]] inline SignedStart TakeBlanksAndSign(const char* p, const char* end)
{
    while (p < end && *p == ' ')
        ++p;
    bool negative = false;
    if (p < end && IsSignChar(*p))
        negative = *p++ == '-';
    return {p, negative};
}
// The reading of what follows the sign, to end: a text that is not one whole number is 0.
[[nodiscard]] Real ReadWholeNumber(const char* p, const char* end, bool negative);

} // namespace orvan
