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

// The text written last: its address; its first eight bytes (the length, then a counter's at
// most six characters), those beyond the characters masked out, so that a text is compared in
// one word; and the counter it spells. Written only by this module.
struct LoopCounterText {
    const ShortText* text = nullptr;
    std::uint64_t head = 0;
    std::uint64_t mask = 0;
    std::int16_t counter = 0;
    std::uint8_t last = 0; // the place of the last digit
};
extern LoopCounterText WrittenCounterText;

// The first eight bytes of a text, its length byte first: every ShortText is 256 bytes.
[[nodiscard]] inline std::uint64_t TextHead(const ShortText& text)
{
    std::uint64_t head = 0;
    std::memcpy(&head, reinterpret_cast<const unsigned char*>(&text), sizeof head);
    return head;
}

// WriteLoopCounterText in full.
void WriteWholeLoopCounterText(std::int16_t counter, ShortText& text);

// text := the decimal text of counter, as Pascal's str writes a 16-bit Integer.
inline void WriteLoopCounterText(std::int16_t counter, ShortText& text)
{
    LoopCounterText& written = WrittenCounterText;
    // The usual pass: the counter one more than the one written last, into the same text,
    // which still holds it, not negative and not ending in 9: only the last digit changes.
    if (&text == written.text && counter == written.counter + 1 && written.counter >= 0) {
        std::uint64_t head = TextHead(text) & written.mask;
        int last = written.last;
        int shift = 8 * (last + 1); // of the last digit in the head, behind the length byte
        auto digit = static_cast<char>(head >> shift);
        if (head == written.head && digit != '9') {
            text[last] = static_cast<char>(digit + 1);
            written.head = head + (std::uint64_t{1} << shift);
            written.counter = counter;
            return;
        }
    }
    WriteWholeLoopCounterText(counter, text);
}

// Whether text is the text WriteLoopCounterText wrote last (the same address) and still holds
// what was written there; then counter is the number it spells. Never while plans are off:
// a text written then is not remembered.
[[nodiscard]] inline bool IsLoopCounterText(const ShortText& text, std::int16_t& counter)
{
    const LoopCounterText& written = WrittenCounterText;
    if (&text != written.text || (TextHead(text) & written.mask) != written.head)
        return false;
    counter = written.counter;
    return true;
}

// Forgets the text written last.
void ForgetLoopCounterText();

} // namespace orvan
