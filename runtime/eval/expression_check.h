#pragma once
// The checks every expression passes before it is evaluated, and the report of an error at a
// position in it. Reports go to the error window through the installed sinks.

#include "../base/short_text.h"

namespace orvan {

// Reports an error in the expression at the 1-based position: the ten characters that start
// five before it, followed by " error.". The position is set past the end of the expression,
// which ends the caller's scanning loop.
void ReportErrorAt(const ShortText& expression, int& position);

// Normalises the expression in place (every blank dropped, also between double quotes; the
// letters a to z upper-cased everywhere; an empty result becomes "0") and checks that it has
// as many closing as opening brackets. Only the counts are compared. When they differ,
// "Missing brackets" is reported, the expression is left as it was and the result is false.
[[nodiscard]] bool CheckBrackets(ShortText& expression);

} // namespace orvan
