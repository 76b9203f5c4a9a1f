// libFuzzer target for the number text reader and writer. The input is read as a number text
// (TextToNumber and the evaluator's ReadNumber); its first 8 bytes are also taken as a double.
// Every value within the number range must write both number texts, and writing is a fixed
// point: a written text reads back to a value that writes the same text again. Reading and
// writing values within the range never fault: a fault reaches the exit path, which aborts.

#include "runtime/base/numbers.h"
#include "runtime/base/short_text.h"
#include "runtime/eval/number_reading.h"
#include "runtime/eval/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

void check_round_trip(orvan::Real value)
{
    if (!(std::fabs(value) <= orvan::MaxReal))
        return; // beyond the range: run-time error 205, tested by the evaluator's target
    orvan::ShortText stored = orvan::StoredNumberText(value);
    if (stored.length() != orvan::StoredNumberLength)
        std::abort();
    orvan::Real reread = orvan::TextToNumber(stored.view());
    if (orvan::StoredNumberText(reread).view() != stored.view())
        std::abort(); // the stored form did not read back to itself
    orvan::ShortText shown = orvan::NumberText(value);
    orvan::Real shown_value = orvan::TextToNumber(shown.view());
    // "-0.000000000" (a negative value too small to show) reads back as zero, shown without
    // the sign; every other text reads back to itself.
    if (orvan::NumberText(shown_value).view() != shown.view() && shown.view() != "-0.000000000")
        std::abort(); // the evaluator's text did not read back to itself
    char buffer[orvan::NumberTextCapacity];
    int length = orvan::WriteNumberText(value, buffer);
    if (length <= 0 || length > orvan::NumberTextCapacity ||
        std::string_view(buffer, static_cast<std::size_t>(length)) != shown.view())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > orvan::ShortText::Capacity)
        return -1;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    orvan::Real read = orvan::TextToNumber(bytes);
    if (!(std::fabs(read) <= orvan::MaxReal))
        std::abort(); // the reader promises a value within the range or 0
    check_round_trip(read);
    const orvan::ShortText text(bytes);
    int position = 1;
    orvan::Real scanned = orvan::ReadNumber(text, position);
    if (position < 1 || position > text.length() + 1)
        std::abort();
    check_round_trip(scanned);
    if (size >= sizeof(double)) {
        double raw;
        std::memcpy(&raw, data, sizeof raw);
        check_round_trip(raw);
    }
    return 0;
}
