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

// Runs the handlers and ends the process with the code.
[[noreturn]] void ExitProgram(int code);

} // namespace orvan
