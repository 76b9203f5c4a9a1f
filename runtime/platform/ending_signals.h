#pragma once
// The signals that ask a program to end (SIGINT, SIGTERM, SIGHUP, SIGQUIT), as the display
// back ends take them up: the handler only records the signal (and hands it on to a running
// child), and the program ends at its next safe point (the keyboard poll of every statement
// word, a wait, a wait for input, a file being opened or read, a child being waited for)
// through the exit path, so buffered output and every written file line are kept. Then the
// signal ends the process, so that the caller sees the program stopped by it.
//
// The handlers are installed without SA_RESTART: a system call that blocks (the open of a
// named pipe, a read, a wait) returns EINTR when a signal arrives, and the loop around it
// takes the signal up.

#include <csignal>
#include <poll.h>
#include <pthread.h>
#include <sys/types.h>

// Exported, the five the window uses: the window module takes them from the program that loads
// it.

namespace orvan::platform {

// Installs the handlers (a signal ignored from the start stays ignored, as under nohup).
// emergency runs, async-signal-safe, before the process ends at once on a repeat of the
// signal that comes long after the first was not taken up (the program is stuck); cleanup
// runs after the exit handlers when a signal is taken up (the back end's own restoring);
// nullptr for none.
[[gnu::visibility("default")]] void install_ending_signal_handlers(void (*emergency)(), void (*cleanup)());
// Puts back the handlers that were there before; nothing when none were installed. A signal
// that arrived and was not taken up yet (the program was ending anyway) is raised again
// afterwards, so the process still ends by it.
[[gnu::visibility("default")]] void restore_ending_signal_handlers();

// While a SHELL child runs, the signals are handed on to it, except Ctrl-C and Ctrl-\ typed
// on the terminal: the terminal sends those to the child itself, and they are the child's
// alone (the program goes on after it). target is the child's process id, or minus its
// process group; 0: no child.
void forward_ending_signals_to(pid_t target);

// The program asks to end as if the signal had arrived (Ctrl-C typed in a window), whether or
// not the signal is ignored: taken up at the next safe point like one.
[[gnu::visibility("default")]] void request_ending(int signal_number);

// True when an ending signal arrived and was not taken up yet.
[[nodiscard]] bool ending_signal_pending();

// The signal the handler recorded and no one took up yet, or 0; read where a call to the test
// above would cost too much (the jump of a loop), before taking the signal up.
extern volatile std::sig_atomic_t arrived_ending_signal;

// At a safe point: when an ending signal is waiting, ends the program. The exit handlers
// run, then the cleanup, then the signal ends the process. While the exit handlers run
// already, no signal is taken up twice. Inside a prompt's entry (entry_end.h), Ctrl-C ends
// the entry instead.
[[gnu::visibility("default")]] void take_up_ending_signal();

// While one is set, a Ctrl-C (SIGINT) taken up outside a prompt's entry goes to it first, at
// the safe point where the program is: it returns true when it dealt with the interrupt (the
// program goes on from there), false to let the program end as usual. asked: the interrupt came
// from interrupt_thread, not from a key or a process. While it runs it is not called again, so
// a Ctrl-C then ends the program. nullptr: none.
using InterruptHandler = bool (*)(bool asked);
void set_interrupt_handler(InterruptHandler handler);

// From another thread of the program: an interrupt of the thread (SIGINT sent to it alone),
// which cuts its wait short as Ctrl-C would, but is not handed on to a SHELL child and never
// ends the process on a repeat. Nothing while an ending signal is pending already, or before
// the handlers are installed.
void interrupt_thread(pthread_t thread);

// poll(2) that an ending signal always ends, with no gap between the check for one and the
// wait in which a signal could slip by: -1 with errno EINTR when a signal is pending (the
// caller takes it up once its own state allows), else what poll gives.
[[nodiscard]] int poll_unless_ending(pollfd* fds, nfds_t count, int timeout_ms);

// Ctrl-C (SIGINT) that arrived and was not taken up yet is dropped: true when there was one.
// For a prompt, whose reader waits outside every entry.
[[nodiscard]] bool take_pending_interrupt();

// True while the program is ending because of a signal.
[[gnu::visibility("default")]] [[nodiscard]] bool ending_by_signal();

// Ends the process by the signal's default action (async-signal-safe).
void raise_default(int signal_number);

} // namespace orvan::platform
