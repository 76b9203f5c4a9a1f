// libFuzzer target for EvaluateString: any text of up to 255 bytes gives a text of at most
// 255 characters, without a crash or undefined behaviour, against a fresh runtime (the
// string functions reach the evaluator, and so its run-time errors, which come back here).

#include "fuzz_program_exit.h"
#include "fuzz_runtime.h"
#include "runtime/base/short_text.h"
#include "runtime/eval/string_expression.h"

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > orvan::ShortText::Capacity)
        return -1;
    orvan::fuzz::ResetRuntime();
    const orvan::ShortText text(std::string_view(reinterpret_cast<const char*>(data), size));
    if (setjmp(orvan::fuzz::exit_point) == 0) {
        orvan::fuzz::armed = true;
        orvan::ShortText value = orvan::EvaluateString(text);
        orvan::ShortText lower = orvan::LowerCaseText(value);
        orvan::fuzz::armed = false;
        if (value.length() > orvan::ShortText::Capacity || lower.length() != value.length())
            std::abort();
    } else {
        orvan::fuzz::armed = false;
        orvan::fuzz::ForgetStatementNesting();
        orvan::fuzz::require_arithmetic_exit();
    }
    return 0;
}
