#pragma once
// The terminal display's signals. An ending signal or a crash while curses runs puts the
// terminal back first: its modes as they were before curses started, and the text that turns
// the attributes off, shows the cursor and leaves the alternate screen, and the terminal's old
// size when it was asked to grow (terminal_resize.h). The handlers do only that (write, ioctl
// and tcsetattr), from data recorded before they can run. A change of the terminal's size is
// noted for the next drawing.

#include <array>
#include <csignal>

namespace orvan::platform {

class TerminalSignals {
  public:
    // Records the terminal's modes and installs the handlers: before curses starts, so that
    // it leaves these signals to us.
    void install();
    // Puts the handlers found by install back.
    void restore();
    // Curses runs: from now on a signal restores the terminal, with the text read from the
    // terminal's capabilities.
    void curses_started();
    // Curses has put the terminal back itself.
    void curses_ended();

  private:
    static constexpr std::array CrashSignals{SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
    std::array<struct sigaction, CrashSignals.size()> m_old_crash{};
    struct sigaction m_old_winch {};
};

// Whether the terminal changed its size since the note was last taken.
[[nodiscard]] bool terminal_resized();
// The same, and the note taken.
[[nodiscard]] bool take_terminal_resized();
// Asks the next drawing to look at the terminal's size (after a child, which may have changed it).
void note_terminal_resized();

} // namespace orvan::platform
