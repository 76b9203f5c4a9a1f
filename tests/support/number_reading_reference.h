#pragma once
// The references that the number reading's direct paths for the stored number form are held
// to: NumberEnd's and TextToNumber's readings without them.

#include "runtime/base/numbers.h"
#include "runtime/base/short_text.h"

#include <string_view>

namespace orvan {

// NumberEnd walking every character.
[[nodiscard]] int NumberEndReference(const ShortText& text, int position);

// TextToNumber's general reading alone, for every text.
[[nodiscard]] Real TextToNumberReference(std::string_view text);

} // namespace orvan
