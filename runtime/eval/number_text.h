#pragma once
// Writing numbers: the evaluator's number text, in which results go back into expression
// text, and the stored number form, in which variables hold numbers.

#include "../base/numbers.h"
#include "../base/short_text.h"

namespace orvan {

// The evaluator's number text: fixed point with exactly 9 decimals, at most 11 significant
// digits, no blanks ("-0.000000000" for a negative value too small to show). Rounding is
// exact, halves of the last kept digit up. A value beyond the number range is run-time
// error 205.
[[nodiscard]] ShortText NumberText(Real value);
// The same text written into buffer (at least NumberTextCapacity characters); returns its
// length.
inline constexpr int NumberTextCapacity = 64;
int WriteNumberText(Real value, char* buffer);
// Appends the number text of value (cut at the capacity of the text).
void AppendNumberText(ShortText& text, Real value);

// The stored number form: 17 characters, a blank or "-", one digit, a point, ten digits, "E",
// the exponent's sign and two digits, rounded to 11 significant digits (1 is
// " 1.0000000000E+00"). A value below the number range is stored as zero; a value beyond it
// is run-time error 205.
[[nodiscard]] ShortText StoredNumberText(Real value);
inline constexpr int StoredNumberLength = 17;
void WriteStoredNumberText(Real value, char* buffer); // exactly StoredNumberLength characters

} // namespace orvan
