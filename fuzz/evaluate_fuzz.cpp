// libFuzzer target for Evaluate: any text of up to 255 bytes must evaluate without a crash,
// without undefined behaviour, and to a number within the number range. A run-time error of
// the arithmetic is a regular outcome; the replacement exit path (fuzz_program_exit.cpp)
// brings it back here instead of ending the process.

#include "fuzz_program_exit.h"
#include "runtime/base/error_state.h"
#include "runtime/base/numbers.h"
#include "runtime/eval/evaluate.h"
#include "runtime/eval/number_text.h"

#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > orvan::ShortText::Capacity)
        return -1; // longer texts are cut at 255 anyway
    orvan::ErrorWindowOn = false;
    const orvan::ShortText text(std::string_view(reinterpret_cast<const char*>(data), size));
    if (setjmp(orvan::fuzz::exit_point) == 0) {
        orvan::fuzz::armed = true;
        orvan::Real value = orvan::Evaluate(text);
        orvan::fuzz::armed = false;
        if (!(std::fabs(value) <= orvan::MaxReal))
            std::abort(); // a value beyond the range escaped the checks
        (void)orvan::NumberText(value);
        (void)orvan::StoredNumberText(value);
    } else {
        orvan::fuzz::armed = false;
        orvan::fuzz::require_arithmetic_exit();
    }
    return 0;
}
