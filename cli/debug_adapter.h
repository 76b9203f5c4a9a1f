#pragma once
// `orvan debug --dap`: the debugger as a Debug Adapter Protocol server on standard input and
// output, for editors. The protocol owns both streams, so the program's standard output and
// standard error go to the editor as output events and its standard input is empty (a window
// display still takes keys). Requests: initialize, launch (its "program" when no source was
// named on the command line; "stopOnEntry"), setBreakpoints (with conditions),
// configurationDone, threads, stackTrace, scopes, variables, evaluate, next, stepIn, continue,
// pause, disconnect and terminate; events: initialized, stopped, output, terminated, exited.

#include "program_runner.h"

#include <string>

namespace orvan {

// Serves one debugging session and returns the exit code: the program's, or 1 when no program
// could be launched.
int RunDebugAdapter(const std::string& source_path, RunOptions& options);

} // namespace orvan
