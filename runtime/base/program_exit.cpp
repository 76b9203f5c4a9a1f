#include "program_exit.h"

#include "entry_end.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace orvan {
namespace {

constexpr int MaxExitHandlers = 16;
constinit std::array<ExitHandler, MaxExitHandlers> handlers{};
constinit int handler_count = 0;
constinit bool output_lost = false;
constinit int requested_code = 0;

} // namespace

void AddExitHandler(ExitHandler handler)
{
    for (int i = 0; i < handler_count; ++i)
        if (handlers[static_cast<std::size_t>(i)] == handler)
            return;
    if (handler_count < MaxExitHandlers)
        handlers[static_cast<std::size_t>(handler_count++)] = handler;
}

void RunExitHandlers()
{
    // Each handler is taken off the list before it runs, so a handler that fails (or exits
    // through another error) is never run twice.
    while (handler_count > 0) {
        ExitHandler handler = handlers[static_cast<std::size_t>(--handler_count)];
        handler();
    }
    std::fflush(nullptr);
}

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
    if (InsideEntry())
        EndEntry(code, {});
    RunExitHandlers();
    std::_Exit(ExitCodeAfterHandlers(code));
}

void ReportLostOutput()
{
    output_lost = true;
}

int ExitCodeAfterHandlers(int code)
{
    return code == 0 && output_lost ? 1 : code;
}

} // namespace orvan
