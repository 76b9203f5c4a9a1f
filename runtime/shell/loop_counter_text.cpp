#include "loop_counter_text.h"

#include "../base/numbers.h"
#include "../interp/statement_plans.h"

namespace orvan {

constinit LoopCounterText WrittenCounterText{};

void WriteWholeLoopCounterText(std::int16_t counter, ShortText& text)
{
    int length = WriteDecimal16(counter, text.data());
    text.set_length(length);
    // Remembered only while plans are on: with plans off no save finds the text, so every
    // save stores the digits as text.
    if (!StatementPlansOn) {
        ForgetLoopCounterText();
        return;
    }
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
