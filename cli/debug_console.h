#pragma once
// `orvan debug PROG.BAS`: the debugger's command prompt. The program runs on its display; the
// debugger talks on the controlling terminal (/dev/tty) when there is one, else it writes to
// standard error and reads standard input, where the program's own input (stream display)
// then follows in the same order. While the prompt waits, a terminal display gives the screen
// back (as for a child process) and takes it again when the program goes on, so the two never
// draw over each other. At the end of the debugger's input the program runs on to its end.

#include "program_runner.h"

namespace orvan {

// Runs the program under the prompt; returns the program's exit code (the debugger's own
// failures end with 1).
int RunDebugConsole(const LoadedProgram& program, RunOptions& options);

} // namespace orvan
