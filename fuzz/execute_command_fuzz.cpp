// libFuzzer target for ExecuteCommand: any statement line of up to 255 bytes runs against a
// fresh runtime without a crash, a hang, a leak or undefined behaviour. The arithmetic's faults
// are captured, and the statement goes on with the evaluator's stand-in; the program's own ends
// (END, STOP, the run-time errors of files) are regular outcomes too: the replacement exit path
// brings them back here. Files live in the scratch folder; SHELL starts nothing in this build.

#include "fuzz_program_exit.h"
#include "fuzz_runtime.h"
#include "runtime/base/arithmetic_fault.h"
#include "runtime/base/short_text.h"
#include "runtime/interp/execute_command.h"

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > orvan::ShortText::Capacity)
        return -1; // a line is at most 255 characters
    orvan::fuzz::ResetRuntime();
    const orvan::ShortText line(std::string_view(reinterpret_cast<const char*>(data), size));
    // Outside the jump's reach, so that it ends with this function.
    orvan::FaultCapture capture;
    if (setjmp(orvan::fuzz::exit_point) == 0) {
        orvan::fuzz::armed = true;
        orvan::ExecuteCommand(line);
        orvan::fuzz::armed = false;
        if (orvan::CommandDepth != 0 || orvan::ActiveCall != nullptr)
            std::abort(); // a statement left its nesting behind
    } else {
        orvan::fuzz::armed = false;
        orvan::fuzz::ForgetStatementNesting();
        int code = orvan::fuzz::exit_code;
        if (code < 0 || code > 255)
            std::abort();
    }
    return 0;
}
