#pragma once
// The signals that ask a program to end (SIGINT, SIGTERM, SIGHUP, SIGQUIT), as the display
// back ends take them up: the handler only records the signal, and the back end ends the
// program at its next safe point (the keyboard poll of every statement word, a wait, a wait
// for input) through the exit path, so buffered output and every written file line are kept.
// Then the signal ends the process, so that the caller sees the program stopped by it.

namespace orvan::platform {

// Installs the handlers (a signal ignored from the start stays ignored, as under nohup).
// emergency runs, async-signal-safe, before the process ends at once on a repeat of the
// signal that comes long after the first was not taken up (the program is stuck); nullptr
// for none.
void install_ending_signal_handlers(void (*emergency)());
// Puts back the handlers that were there before; nothing when none were installed.
void restore_ending_signal_handlers();

// While a SHELL child runs, Ctrl-C and Ctrl-\ are the child's: the program goes on after it.
void set_child_running(bool running);

// At a safe point: when an ending signal is waiting, ends the program. The exit handlers
// run, then cleanup (the back end's own restoring), then the signal ends the process. A
// back end whose exit handler is running already takes up no signal twice.
void take_up_ending_signal(void (*cleanup)());

// True while the program is ending because of a signal.
[[nodiscard]] bool ending_by_signal();

// Ends the process by the signal's default action (async-signal-safe).
void raise_default(int signal_number);

} // namespace orvan::platform
