#pragma once
// String expressions: double-quoted literals and one of the seven string functions.
//
// Results the rules of the functions leave open are fixed here: after one of the two error
// messages the result is the empty text, and a text that holds a "$" but none of the seven
// function names (a string variable that was never assigned, or a literal with a "$" in it)
// gives the text with its double quotes removed, as a plain literal does.

#include "../base/short_text.h"

namespace orvan {

// The value of a string expression: upper-cased outside quotes, then ApplyStringFunction.
[[nodiscard]] ShortText EvaluateString(const ShortText& text);

// The step below EvaluateString: the quotes stripped from a text without "$", else the first
// of MID$, LEFT$, RIGHT$, CHR$, CONCAT$, UCASE$, LCASE$ that occurs, evaluated on its
// arguments; the rest of the text is ignored.
[[nodiscard]] ShortText ApplyStringFunction(const ShortText& text);

// Every letter A to Z replaced by its lower-case form.
[[nodiscard]] ShortText LowerCaseText(const ShortText& text);

} // namespace orvan
