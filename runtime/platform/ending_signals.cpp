#include "ending_signals.h"

#include "../base/program_exit.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <ctime>

namespace orvan::platform {
namespace {

// ---- What the signal handler uses: plain flags. ----

// The ending signal that arrived and was not taken up yet, or 0.
volatile std::sig_atomic_t pending_signal = 0;
volatile std::sig_atomic_t child_running = 0;
// When the pending signal arrived (seconds of the monotonic clock); a repeat at least
// RepeatSeconds later ends the process at once.
volatile std::sig_atomic_t first_signal_seconds = 0;
constexpr long RepeatSeconds = 2;
void (*volatile emergency_action)() = nullptr;

constinit bool handling_signal = false;
constexpr std::array EndingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constinit std::array<struct sigaction, EndingSignals.size()> old_actions{};
constinit bool handlers_installed = false;

void on_ending_signal(int signal_number)
{
    if ((signal_number == SIGINT || signal_number == SIGQUIT) && child_running)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (pending_signal != 0) {
        // The same request often arrives twice at once (timeout and kill send it to the
        // process and to its group); a repeat a while later means the first one was not taken
        // up (the program is stuck, in a write to a full pipe say): end now.
        if (now.tv_sec - first_signal_seconds >= RepeatSeconds) {
            if (void (*emergency)() = emergency_action)
                emergency();
            raise_default(signal_number);
        }
        return;
    }
    first_signal_seconds = static_cast<std::sig_atomic_t>(now.tv_sec); // seconds since boot: fits
    pending_signal = signal_number;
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

void install_ending_signal_handlers(void (*emergency)())
{
    emergency_action = emergency;
    if (handlers_installed)
        return;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    // Interrupted writes of the output and of files carry on; waits for input use poll(),
    // which an arriving signal always interrupts.
    action.sa_flags = SA_RESTART;
    action.sa_handler = on_ending_signal;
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
    if (!handlers_installed)
        return;
    for (std::size_t i = 0; i < EndingSignals.size(); ++i)
        sigaction(EndingSignals[i], &old_actions[i], nullptr);
    handlers_installed = false;
}

void set_child_running(bool running)
{
    child_running = running ? 1 : 0;
}

bool ending_by_signal()
{
    return handling_signal;
}

void take_up_ending_signal(void (*cleanup)())
{
    if (pending_signal == 0 || handling_signal)
        return;
    handling_signal = true;
    int signal_number = pending_signal;
    // The program ends as after its last statement: files closed, the output flushed.
    RunExitHandlers();
    if (cleanup)
        cleanup();
    raise_default(signal_number);
    std::_Exit(128 + signal_number);
}

} // namespace orvan::platform
