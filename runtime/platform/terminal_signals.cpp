#include "terminal_signals.h"

#include "display.h"
#include "ending_signals.h"
#include "terminal_curses.h"
#include "terminal_resize.h"

#include <cstring>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace orvan::platform {
namespace {

// What the signal handlers use: plain data, written before they are installed.
struct EmergencyRestore {
    int output_fd = STDOUT_FILENO;
    int input_fd = STDIN_FILENO;
    termios modes{};
    bool have_modes = false;
    std::array<char, 256> text{}; // leaves the alternate screen, attributes off, cursor shown
    std::size_t length = 0;
};
constinit EmergencyRestore emergency{};
volatile std::sig_atomic_t curses_active = 0;
volatile std::sig_atomic_t window_resized = 0;

// Async-signal-safe: only write and tcsetattr.
void emergency_restore()
{
    if (curses_active) {
        curses_active = 0;
        if (emergency.length > 0) {
            ssize_t written = write(emergency.output_fd, emergency.text.data(), emergency.length);
            (void)written;
        }
        if (emergency.have_modes)
            tcsetattr(emergency.input_fd, TCSANOW, &emergency.modes);
    }
    // Also a size asked for while curses was not started yet.
    give_back_terminal_size();
}

void on_crash_signal(int signal_number)
{
    emergency_restore();
    raise_default(signal_number);
}

void on_window_change(int)
{
    window_resized = 1;
}

} // namespace

void TerminalSignals::install()
{
    emergency.have_modes = tcgetattr(STDIN_FILENO, &emergency.modes) == 0;
    // A repeat of an ending signal long after the first ends at once: the terminal is put
    // back first.
    install_ending_signal_handlers(emergency_restore, [] { display().shutdown(); });
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    action.sa_handler = on_crash_signal;
    for (std::size_t i = 0; i < CrashSignals.size(); ++i)
        sigaction(CrashSignals[i], &action, &m_old_crash[i]);
    action.sa_flags = SA_RESTART;
    action.sa_handler = on_window_change;
    sigaction(SIGWINCH, &action, &m_old_winch);
}

void TerminalSignals::restore()
{
    restore_ending_signal_handlers();
    for (std::size_t i = 0; i < CrashSignals.size(); ++i)
        sigaction(CrashSignals[i], &m_old_crash[i], nullptr);
    sigaction(SIGWINCH, &m_old_winch, nullptr);
}

void TerminalSignals::curses_started()
{
    std::string restore;
    append_capability(restore, "sgr0");
    append_capability(restore, "cnorm");
    append_capability(restore, "rmcup");
    if (restore.size() < emergency.text.size()) {
        std::memcpy(emergency.text.data(), restore.data(), restore.size());
        emergency.length = restore.size();
    }
    curses_active = 1;
}

void TerminalSignals::curses_ended()
{
    curses_active = 0;
}

bool terminal_resized()
{
    return window_resized != 0;
}

bool take_terminal_resized()
{
    if (!window_resized)
        return false;
    window_resized = 0;
    return true;
}

void note_terminal_resized()
{
    window_resized = 1;
}

} // namespace orvan::platform
