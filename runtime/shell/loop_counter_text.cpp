#include "loop_counter_text.h"

#include "../base/numbers.h"

namespace orvan {

constinit LoopCounterText WrittenCounterText{};

void WriteWholeLoopCounterText(std::int16_t counter, ShortText& text)
{
    int length = WriteDecimal16(counter, text.data());
    text.set_length(length);
    LoopCounterText& written = WrittenCounterText;
    written.text = &text;
    written.mask = ~std::uint64_t{0} >> (8 * (7 - length));
    written.head = TextHead(text) & written.mask;
    written.counter = counter;
    written.last = static_cast<std::uint8_t>(length - 1);
}

void ForgetLoopCounterText()
{
    WrittenCounterText = LoopCounterText{};
}

} // namespace orvan
