#pragma once
// The bottom layer of the evaluator: products, quotients, the bitwise "&" and "|", bracket
// groups and the sum. It receives text in which functions, PI, powers and factorials are
// already numbers, works through it once from left to right and carries an accumulated text
// of signed numbers; every product is computed at once and written back as number text, and
// the sum of the accumulated text is the result.

#include "../base/numbers.h"
#include "../base/short_text.h"

namespace orvan {

// The value of a text of numbers, signs, "*", "/", "&", "|" and brackets. A character that
// does not belong there, or an operator without an operand after it, is reported and ends
// the scan; the sum of what was gathered until then is the result.
[[nodiscard]] Real EvaluateTerms(const ShortText& expression);

// Adds and subtracts the signed numbers of an accumulated text from left to right; other
// characters are passed over.
[[nodiscard]] Real SumTerms(const ShortText& terms);

} // namespace orvan
