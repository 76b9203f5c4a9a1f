// libFuzzer target for Evaluate: any text of up to 255 bytes must evaluate without a crash,
// without undefined behaviour, and to a number within the number range. An arithmetic fault is
// a regular outcome: the capture records it, and the evaluation still ends within the range.

#include "runtime/base/arithmetic_fault.h"
#include "runtime/base/error_state.h"
#include "runtime/base/numbers.h"
#include "runtime/eval/evaluate.h"
#include "runtime/eval/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > orvan::ShortText::Capacity)
        return -1; // longer texts are cut at 255 anyway
    orvan::ErrorWindowOn = false;
    const orvan::ShortText text(std::string_view(reinterpret_cast<const char*>(data), size));
    orvan::FaultCapture capture;
    orvan::Real value = orvan::Evaluate(text);
    if (!(std::fabs(value) <= orvan::MaxReal))
        std::abort(); // a value beyond the range escaped the checks
    if (capture.code() == 0) {
        (void)orvan::NumberText(value);
        (void)orvan::StoredNumberText(value);
        if (capture.code() != 0)
            std::abort(); // a value within the range has both number texts
    }
    return 0;
}
