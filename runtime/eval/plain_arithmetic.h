#pragma once
// A direct evaluation of the commonest expression texts: numbers joined by "+", "-", "*", "/"
// and the bitwise "&" and "|" (which AND and OR have become), with runs of signs, and nothing
// else: what a numeric LET such as N = N + I*2 hands the evaluator once the values are in. It
// gives exactly the value of the evaluator's layers, EvaluateTerms(ApplyPowers(ApplyFunctions
// (text))), which pass such a text through the function and power layers unchanged, build an
// accumulated text of signed numbers in which every product is written back as 9-decimal
// number text, and sum it. Here the accumulated text is kept as a list of terms instead of
// being written and read again.
//
// Whatever it does not handle exactly as the layers do, it declines, and the caller takes the
// layers: a text of any other shape, a number text that reads as 0, a product whose left
// operand would take a sign with it from the accumulated text, an accumulated text that would
// pass 255 characters, and every value that would end the program (division by zero,
// overflow, rounding beyond 32 bits), so that the layers report the error they report. Tests
// hold the two against each other on random texts.

#include "../base/numbers.h"
#include "../base/short_text.h"

namespace orvan {

// True, with the value in value, when the text (blanks removed and upper-cased, as Evaluate
// prepares it) is such a text; false when the caller must use the layers.
[[nodiscard]] bool EvaluatePlainArithmetic(const ShortText& text, Real& value);

} // namespace orvan
