#pragma once
// The middle layer of the evaluator: powers a^b and factorials a!. The text is scanned from
// its right end to the left, so the rightmost power or factorial is computed first: "^"
// groups to the right, and "!" applies to the operand directly on its left (also when that is
// the exponent of a power: 2^3! is 2^6). Each is replaced by the number text of its value.

#include "../base/numbers.h"
#include "../base/short_text.h"

namespace orvan {

// The text with every power and factorial replaced by its value. Every power is computed as
// exp(ln(base) * exponent): a base of 0 or less is run-time error 207, a product beyond what
// the exponential accepts (either sign) 205.
[[nodiscard]] ShortText ApplyPowers(const ShortText& expression);

// With position on a "^": removes the "^" and its exponent (a signed number or a signed
// bracket group) from the text and returns the exponent; a missing one reads as 0. The
// position is not changed.
[[nodiscard]] Real TakeExponentOperand(int position, ShortText& text);

// With position just after an operand: removes the operand (a number with the sign that
// belongs to it, or a bracket group) and returns its value; the position is left just in front
// of where it stood. A ")" without a matching "(" to its left takes everything from the start
// of the text and reads as 0.
[[nodiscard]] Real TakeBaseOperand(int& position, ShortText& text);

// With position on the rightmost "!" of a run: removes the run and returns its length; the
// position is left just after the operand in front of it.
[[nodiscard]] int CountFactorialMarks(int& position, ShortText& text);

// The factorial of the integer part of x (cut towards zero, as an unsigned 16-bit count). A
// negative x is run-time error 200, x of 2^31 or more 207, a result beyond the number range
// 205.
[[nodiscard]] Real Factorial(Real x);

// e^x, held to the number range: |x| beyond ln of the largest number is run-time error 205,
// also for a negative x, whose result would be too small.
[[nodiscard]] Real CheckedExp(Real x);

} // namespace orvan
