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

namespace {
int requested_code = 0;
} // namespace

void RequestExitCode(int code)
{
    requested_code = code;
}

int RequestedExitCode()
{
    return requested_code;
}

void ExitProgram(int code)
{
    requested_code = code;
    if (fuzz::armed) {
        fuzz::exit_code = code;
        std::longjmp(fuzz::exit_point, 1);
    }
    std::abort();
}

void ReportLostOutput() {}

int ExitCodeAfterHandlers(int code)
{
    return code;
}

} // namespace orvan
