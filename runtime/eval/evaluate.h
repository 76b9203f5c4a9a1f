#pragma once
// Evaluate: the text of a numeric, relational or logical expression turned into a number by
// rewriting the text. It never fails towards its caller: malformed text gives a number (often
// 0) after a report through the error window; arithmetic faults end the program, or inside a
// FaultCapture (base/arithmetic_fault.h) are recorded there while the evaluation goes on.
//
// The text is prepared (blanks dropped, letters upper-cased, brackets counted), then RANDOM,
// ASC and LEN are replaced by their values from left to right over the whole text, AND and
// OR become "&" and "|", and the text is split at its first relational operator (searched in
// the order "<=", ">=", "=", "<", ">"), the right side evaluated before the left; without one
// it goes through the function, power and term layers. Every RANDOM of the text is drawn
// before the split, so the left-hand call of RANDOM(10)<RANDOM(10) takes the first draw.
// ASC whose bracket is not followed by a double quote and a character gives 0.

#include "../base/numbers.h"
#include "../base/short_text.h"

namespace orvan {

[[nodiscard]] Real Evaluate(const ShortText& expression);

} // namespace orvan
