// libFuzzer target for EvaluateString: any text of up to 255 bytes gives a text of at most
// 255 characters, without a crash or undefined behaviour, against a fresh runtime (the
// string functions reach the evaluator, whose arithmetic faults the capture records).

#include "fuzz_runtime.h"
#include "runtime/base/arithmetic_fault.h"
#include "runtime/base/short_text.h"
#include "runtime/eval/string_expression.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > orvan::ShortText::Capacity)
        return -1;
    orvan::fuzz::ResetRuntime();
    const orvan::ShortText text(std::string_view(reinterpret_cast<const char*>(data), size));
    orvan::FaultCapture capture;
    orvan::ShortText value = orvan::EvaluateString(text);
    orvan::ShortText lower = orvan::LowerCaseText(value);
    if (value.length() > orvan::ShortText::Capacity || lower.length() != value.length())
        std::abort();
    return 0;
}
