#pragma once
// Every way out of a program runs the same exit handlers once, newest first: they flush open
// files, flush the output and restore the display. A program that ends normally runs them
// too (StartProgram installs them with atexit, which also covers the Pascal main block).

namespace orvan {

using ExitHandler = void (*)();

// Registers a handler (at most a few; a repeated registration is ignored).
void AddExitHandler(ExitHandler handler);

// Runs the handlers that have not run yet. Safe to call more than once.
void RunExitHandlers();

// The code the program is about to end with, for handlers that report it: set by ExitProgram,
// and by the ways out that run the handlers before they call it (a run-time error, ended
// input, a signal). 0 for a normal end.
void RequestExitCode(int code);
[[nodiscard]] int RequestedExitCode();

// Runs the handlers and ends the process with the code. Exported: the window module takes it
// from the program that loads it.
[[gnu::visibility("default")]] [[noreturn]] void ExitProgram(int code);

// A handler whose output could not be written (the final screenshot, the screen text) says so
// here, after its message: a program that would end with 0 then ends with 1.
void ReportLostOutput();

// The exit code for a program that ends with code once the handlers have run.
[[nodiscard]] int ExitCodeAfterHandlers(int code);

} // namespace orvan
