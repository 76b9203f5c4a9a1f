/*
 * Builds each join from repeated GetWord calls, so a join uses up scanner input and must start at
 * the same position as the join it is compared with.
 */
#include "scanner_reference.h"

#include "runtime/interp/scanner.h"

namespace orvan {

ShortText JoinRemainingWordsReference()
{
    ShortText joined;
    joined.clear();
    for (ShortText word = GetWord(); !word.empty(); word = GetWord())
        joined.append(word);
    return joined;
}

ShortText JoinWordsUpToReference(std::string_view stop, bool& stopped)
{
    return JoinWords<false>(GetWord, stop, stopped);
}

ShortText JoinWordsWithBlanksUpToReference(std::string_view stop, bool& stopped)
{
    return JoinWords<true>(GetWord, stop, stopped);
}

} // namespace orvan
