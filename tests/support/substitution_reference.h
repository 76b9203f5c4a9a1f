#pragma once
// The reference that SubstituteVariables is held to: the same substitution done the plain
// way, every slot in order searched with a find from the start of the text and each value
// fetched with LoadVariable.

#include "runtime/base/short_text.h"

namespace orvan {

[[nodiscard]] ShortText SubstituteVariablesReference(const ShortText& text);

} // namespace orvan
