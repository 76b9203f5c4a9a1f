#pragma once
// A condition decided as IF decides it, for tools that watch a program (a debugger's
// conditional breakpoint): its names put in, split at its first comparison, compared as texts
// when its left side is a string expression, else as numbers (the right side first). A text
// without a comparison never holds.

#include "../base/short_text.h"

namespace orvan {

// The condition as IF's words give it: upper-cased outside quotes, words joined.
[[nodiscard]] bool ConditionHolds(const ShortText& prepared_condition);

} // namespace orvan
