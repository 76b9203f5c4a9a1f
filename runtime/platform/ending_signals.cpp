#include "ending_signals.h"

#include "../base/entry_end.h"
#include "../base/program_exit.h"
#include "../base/runtime_error.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <pthread.h>

namespace orvan::platform {

volatile std::sig_atomic_t arrived_ending_signal = 0;

namespace {

// The ending signal that arrived and was not taken up yet, or 0.
volatile std::sig_atomic_t& pending_signal = arrived_ending_signal;

// ---- What the signal handler uses: plain flags. ----

// The SHELL child (or minus its process group) that is handed the signals, or 0.
static_assert(sizeof(pid_t) <= sizeof(std::sig_atomic_t));
volatile std::sig_atomic_t child_process = 0;
// When the pending signal arrived (seconds of the monotonic clock); a repeat at least
// RepeatSeconds later ends the process at once.
volatile std::sig_atomic_t first_signal_seconds = 0;
constexpr long RepeatSeconds = 2;
void (*volatile emergency_action)() = nullptr;
// Set by interrupt_thread just before its signal, and for the pending signal when it was that one.
volatile std::sig_atomic_t asking_interrupt = 0;
volatile std::sig_atomic_t pending_asked = 0;
constinit InterruptHandler interrupt_handler = nullptr;

using Action = void (*)();
constinit Action cleanup_action = nullptr;
constinit bool handling_signal = false;
constexpr std::array EndingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constinit std::array<struct sigaction, EndingSignals.size()> old_actions{};
constinit bool handlers_installed = false;

bool typed_on_terminal_key(int signal_number, const siginfo_t* info)
{
    // The terminal's own Ctrl-C and Ctrl-\ come from the kernel; kill(1) and the like from a
    // process (a code of 0 or less).
    return (signal_number == SIGINT || signal_number == SIGQUIT) && info && info->si_code == SI_KERNEL;
}

void on_ending_signal(int signal_number, siginfo_t* info, void*)
{
    int saved_errno = errno; // the interrupted code may be about to read errno
    bool asked = signal_number == SIGINT && asking_interrupt != 0;
    if (asked)
        asking_interrupt = 0;
    if (pid_t child = child_process; child != 0 && !asked) {
        if (typed_on_terminal_key(signal_number, info)) {
            errno = saved_errno;
            return;
        }
        kill(child, signal_number);
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (pending_signal != 0) {
        // The same request often arrives twice at once (timeout and kill send it to the
        // process and to its group); a repeat a while later means the first one was not taken
        // up (the program is stuck, in a write to a full pipe say): end now.
        if (!asked && now.tv_sec - first_signal_seconds >= RepeatSeconds) {
            if (void (*emergency)() = emergency_action)
                emergency();
            raise_default(signal_number);
        }
        errno = saved_errno;
        return;
    }
    first_signal_seconds = static_cast<std::sig_atomic_t>(now.tv_sec); // seconds since boot: fits
    pending_asked = asked ? 1 : 0;
    pending_signal = signal_number;
    errno = saved_errno;
}

sigset_t ending_signal_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (int number : EndingSignals)
        sigaddset(&set, number);
    return set;
}

} // namespace

void raise_default(int signal_number)
{
    std::signal(signal_number, SIG_DFL);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal_number);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal_number);
}

void install_ending_signal_handlers(void (*emergency)(), void (*cleanup)())
{
    emergency_action = emergency;
    cleanup_action = cleanup;
    if (handlers_installed)
        return;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a call blocked in the kernel returns EINTR, and its loop takes the signal
    // up. Writes of the output and of files carry on after EINTR.
    action.sa_flags = SA_SIGINFO;
    action.sa_sigaction = on_ending_signal;
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
        sigaction(EndingSignals[i], nullptr, &old_actions[i]);
        if (old_actions[i].sa_handler != SIG_IGN)
            sigaction(EndingSignals[i], &action, nullptr);
    }
    handlers_installed = true;
}

void restore_ending_signal_handlers()
{
    emergency_action = nullptr;
    cleanup_action = nullptr;
    if (!handlers_installed)
        return;
    for (std::size_t i = 0; i < EndingSignals.size(); ++i)
        sigaction(EndingSignals[i], &old_actions[i], nullptr);
    handlers_installed = false;
    // A signal that came while the program was ending anyway (during its last statement or
    // its exit handlers) still ends it: it goes to the handler that was there before.
    int missed = handling_signal ? 0 : static_cast<int>(pending_signal);
    pending_signal = 0;
    if (missed != 0) {
        std::fflush(nullptr);
        raise(missed);
    }
}

void forward_ending_signals_to(pid_t target)
{
    child_process = target;
    // A signal that came before the child was known is handed on now.
    if (target != 0 && pending_signal != 0)
        kill(target, pending_signal);
}

void request_ending(int signal_number)
{
    if (pending_signal == 0) {
        pending_asked = 0;
        pending_signal = signal_number;
    }
}

void set_interrupt_handler(InterruptHandler handler)
{
    interrupt_handler = handler;
}

void interrupt_thread(pthread_t thread)
{
    // Before the handler is in place (or while SIGINT is ignored) the signal would end the
    // process, or do nothing: then the interrupt is not sent.
    struct sigaction current {};
    if (pending_signal != 0 || sigaction(SIGINT, nullptr, &current) != 0 ||
        (current.sa_flags & SA_SIGINFO) == 0 || current.sa_sigaction != on_ending_signal)
        return;
    asking_interrupt = 1;
    pthread_kill(thread, SIGINT);
}

bool ending_signal_pending()
{
    return pending_signal != 0 && !handling_signal;
}

bool take_pending_interrupt()
{
    if (pending_signal != SIGINT || handling_signal)
        return false;
    pending_signal = 0;
    return true;
}

bool ending_by_signal()
{
    return handling_signal;
}

void take_up_ending_signal()
{
    if (!ending_signal_pending())
        return;
    if (pending_signal == SIGINT && InsideEntry()) {
        // Ctrl-C at a prompt stops what the entry runs; the prompt goes on.
        pending_signal = 0;
        char place[300];
        FormatExecutingPlace(place, sizeof place);
        char message[320];
        int length = std::snprintf(message, sizeof message, "Stopped at %s.", place);
        EndEntry(128 + SIGINT, std::string_view(message, static_cast<std::size_t>(
                                                             std::min<int>(length, sizeof message - 1))));
    }
    if (pending_signal == SIGINT && interrupt_handler != nullptr) {
        InterruptHandler handler = interrupt_handler;
        bool asked = pending_asked != 0;
        pending_signal = 0;
        pending_asked = 0;
        interrupt_handler = nullptr;
        bool handled = handler(asked);
        interrupt_handler = handler;
        if (handled)
            return;
        if (pending_signal == 0)
            pending_signal = SIGINT;
    }
    handling_signal = true;
    int signal_number = pending_signal;
    // The program ends as after its last statement: files closed, the output flushed.
    RequestExitCode(128 + signal_number);
    RunExitHandlers();
    if (void (*cleanup)() = cleanup_action)
        cleanup();
    restore_ending_signal_handlers();
    raise_default(signal_number);
    std::_Exit(128 + signal_number);
}

int poll_unless_ending(pollfd* fds, nfds_t count, int timeout_ms)
{
    // The ending signals are blocked from the check until ppoll unblocks them atomically: one
    // that arrives in between interrupts the wait at once.
    sigset_t ending = ending_signal_set();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &ending, &before);
    int result = -1;
    int error = EINTR;
    if (!ending_signal_pending()) {
        sigset_t during = before;
        for (int number : EndingSignals)
            sigdelset(&during, number);
        timespec timeout{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1000000L};
        result = ppoll(fds, count, timeout_ms < 0 ? nullptr : &timeout, &during);
        error = errno;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return result;
}

} // namespace orvan::platform
