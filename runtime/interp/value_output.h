#pragma once
// Value output for PRINT: one item evaluated as a string or a number and written at the
// cursor, followed by one blank. Numbers are right-aligned in seven columns: whole numbers
// without decimals, every other number with five.

#include "../base/numbers.h"
#include "../base/short_text.h"

namespace orvan {

// Writes one item; PRINT calls it for every item that is not empty and ends the line itself.
void PrintValue(const ShortText& item);

// The number layout: whole numbers (those equal to their rounding to a signed 32-bit integer)
// with no decimals, others with five; at most 11 significant digits, the positions after them
// written as 0, rounded at the last digit shown with halves away from zero, a minus sign for
// every negative value, padded on the left with blanks to 7 characters and never cut. A value
// whose rounding leaves the signed 32-bit range is run-time error 207.
[[nodiscard]] ShortText NumberLayout(Real value);

} // namespace orvan
