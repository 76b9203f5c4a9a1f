// Stands in for runtime/base/program_exit.cpp in the fuzz build.

#include "fuzz_program_exit.h"

#include "runtime/base/program_exit.h"

#include <cstdio>
#include <cstdlib>

namespace orvan::fuzz {

std::jmp_buf exit_point;
bool armed = false;
int exit_code = 0;

} // namespace orvan::fuzz

namespace orvan {

void AddExitHandler(ExitHandler) {}

void RunExitHandlers()
{
    std::fflush(nullptr);
}

void RequestExitCode(int) {}

void ExitProgram(int code)
{
    if (fuzz::armed) {
        // Kept apart from the jump's value, because longjmp turns a 0 into 1 and exit codes 0 and
        // 1 would look alike.
        fuzz::exit_code = code;
        std::longjmp(fuzz::exit_point, 1);
    }
    std::abort();
}

void ReportLostOutput() {}

// AddExitHandler keeps no handler, so none can change the code: 3 comes back as 3.
int ExitCodeAfterHandlers(int code)
{
    return code;
}

} // namespace orvan
