/*
 * Reads numbers by the general route alone, with positions counted from 1 as in the text.
 */
#include "number_reading_reference.h"

#include "runtime/eval/number_reading.h"

namespace orvan {

int NumberEndReference(const ShortText& text, int position)
{
    if (position < 1)
        return position;
    const char* chars = text.data();
    const char* end = chars + text.length();
    const char* p = chars + position - 1;
    while (p < end && IsNumberChar(*p)) {
        char c = *p++;
        // A sign right after an E belongs to the number, so in 1E+5 the walk goes on over the + to
        // the 5.
        if (c == 'E' && p < end && IsSignChar(*p))
            ++p;
    }
    return static_cast<int>(p - chars) + 1;
}

Real TextToNumberReference(std::string_view text)
{
    const char* end = text.data() + text.size();
    auto [p, negative] = TakeBlanksAndSign(text.data(), end);
    return ReadWholeNumber(p, end, negative);
}

} // namespace orvan
