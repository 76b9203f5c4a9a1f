#pragma once
// The references that the scanner's joins are held to: the same joins taken word by word
// with GetWord, a copy of every word.

#include "runtime/base/short_text.h"

#include <string_view>

namespace orvan {

[[nodiscard]] ShortText JoinRemainingWordsReference();
[[nodiscard]] ShortText JoinWordsUpToReference(std::string_view stop, bool& stopped);
[[nodiscard]] ShortText JoinWordsWithBlanksUpToReference(std::string_view stop, bool& stopped);

} // namespace orvan
