#pragma once
// The decimal text of a compiled loop's counter. Every pass of a translated FOR loop writes
// its counter as text (the template's str) and saves that text under the loop's variable and
// under INDEX. The text is written here, and the counter is remembered with the text's address
// and what was written there, so that a save can tell without reading the digits that the text
// it is given still spells that counter, and store the counter as a number whose text is
// written when something reads it.

#include "../base/short_text.h"

#include <cstdint>
#include <cstring>

namespace orvan {

// The text written last: its address, its length and its first eight bytes of characters
// with those beyond the length masked out (a counter has at most 6), so that a text is
// compared in one word; and the counter it spells. Written only by this module.
struct LoopCounterText {
    const ShortText* text = nullptr;
    int length = 0;
    std::uint64_t chars = 0;
    std::uint64_t mask = 0;
    std::int16_t counter = 0;
};
extern LoopCounterText WrittenCounterText;

// The first eight bytes of the text's characters, whatever its length: every ShortText has
// room for 255.
[[nodiscard]] inline std::uint64_t FirstEightChars(const ShortText& text)
{
    std::uint64_t chars = 0;
    std::memcpy(&chars, text.data(), sizeof chars);
    return chars;
}

// WriteLoopCounterText in full.
void WriteWholeLoopCounterText(std::int16_t counter, ShortText& text);

// text := the decimal text of counter, as Pascal's str writes a 16-bit Integer.
inline void WriteLoopCounterText(std::int16_t counter, ShortText& text)
{
    LoopCounterText& written = WrittenCounterText;
    // The usual pass: the counter one more than the one written last, into the same text,
    // which still holds it, not negative and not ending in 9: only the last digit changes.
    if (&text == written.text && counter == written.counter + 1 && written.counter >= 0 &&
        text.length() == written.length) {
        std::uint64_t chars = FirstEightChars(text) & written.mask;
        int last = written.length - 1;
        if (chars == written.chars && text[last] != '9') {
            text[last] = static_cast<char>(text[last] + 1);
            written.chars = chars + (std::uint64_t{1} << (8 * last));
            written.counter = counter;
            return;
        }
    }
    WriteWholeLoopCounterText(counter, text);
}

// Whether text is the text WriteLoopCounterText wrote last (the same address) and still holds
// what was written there; then counter is the number it spells.
[[nodiscard]] inline bool IsLoopCounterText(const ShortText& text, std::int16_t& counter)
{
    const LoopCounterText& written = WrittenCounterText;
    if (&text != written.text || text.length() != written.length ||
        (FirstEightChars(text) & written.mask) != written.chars)
        return false;
    counter = written.counter;
    return true;
}

// Forgets the text written last.
void ForgetLoopCounterText();

} // namespace orvan
