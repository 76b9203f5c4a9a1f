#include "terminal_display.h"

#include "clock.h"
#include "curses_library.h"
#include "ending_signals.h"
#include "screen_memory.h"
#include "terminal_curses.h"
#include "terminal_input.h"
#include "terminal_resize.h"
#include "terminal_screen.h"
#include "terminal_signals.h"
#include "terminal_view.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <unistd.h>

namespace orvan::platform {
namespace {

constexpr std::int64_t FrameMs = 16; // at most about 60 presents a second
constexpr unsigned ChangesPerClockRead = 16;

// The back end: starts and ends curses and paces the drawing; the drawing (terminal_screen.h),
// the input (terminal_input.h) and the signals (terminal_signals.h) are its parts.
class TerminalDisplay final : public Display {
  public:
    ~TerminalDisplay() override { shutdown(); }

    bool open(std::string& why_not);

    [[nodiscard]] DisplayKind kind() const override { return DisplayKind::Terminal; }
    [[nodiscard]] ScreenPlace start_cursor() const override
    {
        return {m_input.start_column(), m_input.start_row()};
    }
    void screen_changed() override
    {
        // The clock is read every few changes only: a program printing fast makes many, and
        // one that stops printing is presented by the keyboard poll or its wait.
        if (++m_changes_unseen < ChangesPerClockRead)
            return;
        m_changes_unseen = 0;
        check_signals();
        if (now_ms() - m_last_present >= FrameMs)
            draw();
    }
    void present() override
    {
        check_signals();
        draw();
    }
    void pump_input() override;
    [[nodiscard]] bool needs_pump() const override { return true; }
    bool wait_input(int timeout_ms) override;
    void tone(unsigned) override { ring(); }
    void bell() override { ring(); }
    void suspend() override;
    void resume() override;
    void flush() override { draw(); }
    void shutdown() override;

  private:
    void check_signals();
    void ring();
    void draw();
    void write_final_rows(const std::string& rows);

    bool m_active = false;
    bool m_suspended = false;
    SCREEN* m_curses = nullptr;
    std::string m_saved_locale;
    TerminalSignals m_signals;
    TerminalScreen m_screen;
    TerminalInput m_input;
    std::int64_t m_last_present = 0;
    unsigned m_changes_unseen = 0;
};

bool TerminalDisplay::open(std::string& why_not)
{
    if (m_active)
        return true;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        why_not = "standard input and output are not both a terminal";
        return false;
    }
    const char* term = std::getenv("TERM");
    if (!term || !*term || std::strcmp(term, "dumb") == 0) {
        why_not = "TERM names no terminal type that can show a full screen";
        return false;
    }
    Curses = load_curses_library(why_not);
    if (!Curses)
        return false;

    // Unicode output needs a UTF-8 character type; the numeric locale stays as it is.
    if (const char* current = std::setlocale(LC_CTYPE, nullptr))
        m_saved_locale = current;
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        std::setlocale(LC_CTYPE, m_saved_locale.c_str());
        why_not = "no UTF-8 locale is available";
        return false;
    }

    m_signals.install();
    // A terminal too small for the text screen is asked to grow before curses reads its size.
    ask_terminal_size(TerminalView::rows_needed(false), ScreenColumns);
    m_curses = Curses->newterm(nullptr, stdout, stdin);
    if (!m_curses) {
        m_signals.restore();
        give_back_terminal_size();
        std::setlocale(LC_CTYPE, m_saved_locale.c_str());
        why_not = std::string("the terminal type ") + term + " is unknown";
        return false;
    }
    Curses->set_term(m_curses);

    // Character at a time, no echo, Return as 13. Signals stay on: Ctrl-C ends the program.
    Curses->cbreak();
    Curses->noecho();
    Curses->nonl();
    Curses->intrflush(*Curses->stdscr, FALSE);
    Curses->keypad(*Curses->stdscr, FALSE); // keys are decoded from the bytes, in the terminal's normal mode
    Curses->scrollok(*Curses->stdscr, FALSE);
    m_signals.curses_started();
    m_active = true;

    m_input.query_cursor();
    m_screen.set_up();
    m_last_present = now_ms(); // the banner is cleared right after it is written: no need to show it
    return true;
}

void TerminalDisplay::draw()
{
    if (!m_active || m_suspended)
        return;
    m_last_present = now_ms();
    m_screen.draw(take_terminal_resized());
}

// The program ends as after any other last statement: files flushed, the terminal restored
// with the screen's rows left on it.
void TerminalDisplay::check_signals()
{
    take_up_ending_signal();
}

void TerminalDisplay::ring()
{
    if (m_active && !m_suspended)
        Curses->beep();
}

void TerminalDisplay::pump_input()
{
    check_signals();
    if (!m_active || m_suspended)
        return;
    m_input.read_waiting();
    if (terminal_resized() || now_ms() - m_last_present >= FrameMs)
        draw();
}

bool TerminalDisplay::wait_input(int timeout_ms)
{
    check_signals();
    if (!m_active || m_suspended)
        return false;
    TerminalInput::Wait waited = m_input.wait(timeout_ms);
    if (waited == TerminalInput::Wait::Ended)
        return false;
    if (waited == TerminalInput::Wait::Interrupted) {
        check_signals();
        if (terminal_resized())
            draw();
    }
    return true;
}

void TerminalDisplay::suspend()
{
    if (!m_active || m_suspended)
        return;
    draw();
    Curses->endwin();
    m_suspended = true;
}

void TerminalDisplay::resume()
{
    if (!m_active || !m_suspended)
        return;
    m_suspended = false;
    note_terminal_resized(); // the child may have left the terminal in another size
    m_input.reset();
    draw();
}

void TerminalDisplay::shutdown()
{
    if (!m_active)
        return;
    if (!m_suspended)
        draw();
    std::string rows;
    // Without an alternate screen the program's drawing stays on the terminal: it is cleared,
    // so that the final rows stand alone there as on any other terminal, not below a copy.
    if (!capability("rmcup"))
        append_capability(rows, "clear");
    rows += m_screen.final_rows();
    if (!m_suspended)
        Curses->endwin();
    m_signals.curses_ended();
    m_active = false;
    m_suspended = false;
    // The old size first, so that the final rows are written to the terminal as it stays.
    give_back_terminal_size();
    write_final_rows(rows);
    Curses->delscreen(m_curses);
    m_curses = nullptr;
    m_signals.restore();
    std::setlocale(LC_CTYPE, m_saved_locale.c_str());
    std::string advice = m_screen.small_terminal_advice();
    if (!advice.empty()) {
        ssize_t written = write(STDERR_FILENO, advice.data(), advice.size());
        (void)written;
    }
}

void TerminalDisplay::write_final_rows(const std::string& rows)
{
    std::size_t done = 0;
    while (done < rows.size()) {
        ssize_t n = write(STDOUT_FILENO, rows.data() + done, rows.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
}

} // namespace

Display* open_terminal_display(std::string& why_not)
{
    static TerminalDisplay terminal;
    if (!terminal.open(why_not))
        return nullptr;
    return &terminal;
}

} // namespace orvan::platform
