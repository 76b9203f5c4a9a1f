#include "terminal_display.h"

#include "../base/program_exit.h"
#include "clock.h"
#include "code_page_437.h"
#include "console.h"
#include "curses_library.h"
#include "ending_signals.h"
#include "frame_cells.h"
#include "graphics_frame.h"
#include "key_decoder.h"
#include "keyboard.h"
#include "screen_memory.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace orvan::platform {
namespace {

// ncursesw, loaded when the display opens.
const CursesLibrary* Curses = nullptr;

constexpr std::int64_t FrameMs = 16;        // at most about 60 presents a second
constexpr std::int64_t SequenceWaitMs = 50; // how long a begun escape sequence waits for its rest
constexpr int CursorQueryWaitMs = 300;      // how long the terminal may take to report its cursor
constexpr unsigned ChangesPerClockRead = 16;
constexpr std::size_t ReadChunk = 256;  // the cursor report's reads
constexpr std::size_t ReadLimit = 4096; // the most input decoded at once

// PC colours in ANSI order (the PC has blue where ANSI has red), and the same colours as the
// 256-colour palette's nearest entries to the VGA's, which look like the real screen whatever
// the terminal's own 16 colours are.
constexpr std::array<short, 16> AnsiColour{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
constexpr std::array<short, 16> VgaColour{16,  19, 34, 37, 124, 127, 130, 248,
                                          240, 63, 83, 87, 203, 207, 227, 231};

enum class Palette { None, Eight, Sixteen, Vga };

// ---- What the signal handlers use: plain data, written before they are installed. ----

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

constexpr std::array CrashSignals{SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Async-signal-safe: only write and tcsetattr.
void emergency_restore()
{
    if (!curses_active)
        return;
    curses_active = 0;
    if (emergency.length > 0) {
        ssize_t written = write(emergency.output_fd, emergency.text.data(), emergency.length);
        (void)written;
    }
    if (emergency.have_modes)
        tcsetattr(emergency.input_fd, TCSANOW, &emergency.modes);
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

bool is_blank_cell(std::uint8_t c, std::uint8_t attribute)
{
    return (c == 0 || c == ' ' || c == 255) && (attribute & 0x70) == 0;
}

// A terminfo string capability, or nullptr when the terminal has none.
const char* capability(const char* name)
{
    char* text = Curses->tigetstr(name);
    return text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

void append_capability(std::string& out, const char* name)
{
    if (const char* text = capability(name))
        out += text;
}

class TerminalDisplay final : public Display, private KeySink {
  public:
    ~TerminalDisplay() override { shutdown(); }

    bool open(std::string& why_not);

    [[nodiscard]] DisplayKind kind() const override { return DisplayKind::Terminal; }
    void capture_screen() override;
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
    void key(std::uint8_t code) override { push_key(code); }

    void check_signals();
    void ring();
    void read_input(int timeout_ms);
    void decode(std::string_view bytes);
    void query_cursor();
    void install_signal_handlers();
    void restore_signal_handlers();
    void set_up_colours();
    void set_up_glyphs();
    void layout();
    void follow_cursor(int column, int row);
    void draw();
    void draw_status_line();
    [[nodiscard]] const std::uint8_t* shown_cells();
    [[nodiscard]] int screen_rows() const { return m_graphics_layout ? FrameTextRows : ScreenRows; }
    void put_cell(int y, int x, std::uint8_t c, std::uint8_t attribute);
    [[nodiscard]] short colour_pair(int foreground, int background) const;
    [[nodiscard]] std::string final_screen_text();
    void append_attribute(std::string& out, std::uint8_t attribute) const;

    bool m_active = false;
    bool m_suspended = false;
    SCREEN* m_screen = nullptr;
    std::string m_saved_locale;
    std::array<struct sigaction, CrashSignals.size()> m_old_crash{};
    struct sigaction m_old_winch {};

    Palette m_palette = Palette::None;
    bool m_small_pair_table = false; // 64 pairs: white on black is pair 0
    std::array<wchar_t, 256> m_glyphs{};

    // The terminal's size and the part of the screen it shows: the text screen's 25 rows or the
    // graphics screen's 30.
    int m_rows = 0;
    int m_columns = 0;
    int m_view_rows = ScreenRows;
    int m_view_columns = ScreenColumns;
    int m_top = 0;  // first screen row shown, from 0
    int m_left = 0; // first screen column shown, from 0
    bool m_status_line = false;

    // What the terminal shows: the cells, valid or not, and the cursor.
    std::array<std::uint8_t, FrameCellBytes> m_shown{};
    bool m_shown_valid = false;
    bool m_graphics_layout = false; // the graphics screen is shown, with a status line
    std::array<std::uint8_t, FrameCellBytes> m_graphics_cells{};
    int m_cursor_x = -1;
    int m_cursor_y = -1;
    bool m_cursor_visible = true;
    std::int64_t m_last_present = 0;
    unsigned m_changes_unseen = 0;

    KeyDecoder m_decoder;
    std::int64_t m_pending_since = -1;
    bool m_input_ended = false;
    std::string m_typeahead; // keys typed before the program started, met while asking for the cursor
    int m_start_column = 1;
    int m_start_row = 1;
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

    emergency.have_modes = tcgetattr(STDIN_FILENO, &emergency.modes) == 0;
    // Installed before ncurses starts, so that it leaves these signals to us.
    install_signal_handlers();
    m_screen = Curses->newterm(nullptr, stdout, stdin);
    if (!m_screen) {
        restore_signal_handlers();
        std::setlocale(LC_CTYPE, m_saved_locale.c_str());
        why_not = std::string("the terminal type ") + term + " is unknown";
        return false;
    }
    Curses->set_term(m_screen);

    std::string restore;
    append_capability(restore, "sgr0");
    append_capability(restore, "cnorm");
    append_capability(restore, "rmcup");
    if (restore.size() < emergency.text.size()) {
        std::memcpy(emergency.text.data(), restore.data(), restore.size());
        emergency.length = restore.size();
    }

    // Character at a time, no echo, Return as 13. Signals stay on: Ctrl-C ends the program.
    Curses->cbreak();
    Curses->noecho();
    Curses->nonl();
    Curses->intrflush(*Curses->stdscr, FALSE);
    Curses->keypad(*Curses->stdscr, FALSE); // keys are decoded from the bytes, in the terminal's normal mode
    Curses->scrollok(*Curses->stdscr, FALSE);
    curses_active = 1;
    m_active = true;

    query_cursor();
    set_up_colours();
    set_up_glyphs();
    layout();
    m_last_present = now_ms(); // the banner is cleared right after it is written: no need to show it
    return true;
}

void TerminalDisplay::install_signal_handlers()
{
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

void TerminalDisplay::restore_signal_handlers()
{
    restore_ending_signal_handlers();
    for (std::size_t i = 0; i < CrashSignals.size(); ++i)
        sigaction(CrashSignals[i], &m_old_crash[i], nullptr);
    sigaction(SIGWINCH, &m_old_winch, nullptr);
}

// Asks the terminal where its cursor is (before the alternate screen is entered), so the banner
// can appear there. Keys typed meanwhile are kept for the program.
void TerminalDisplay::query_cursor()
{
    const char* request = capability("u7");
    if (!request || !*request)
        return;
    ssize_t written = write(STDOUT_FILENO, request, std::strlen(request));
    if (written <= 0)
        return;
    std::string reply;
    std::int64_t deadline = now_ms() + CursorQueryWaitMs;
    for (;;) {
        if (take_cursor_report(reply, m_start_row, m_start_column))
            break;
        std::int64_t left = deadline - now_ms();
        if (left <= 0)
            break;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, static_cast<int>(left)) <= 0)
            continue;
        char chunk[ReadChunk];
        ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0)
            break;
        reply.append(chunk, static_cast<std::size_t>(n));
    }
    m_typeahead = reply;
}

void TerminalDisplay::set_up_colours()
{
    if (!Curses->has_colors() || Curses->start_color() != OK)
        return;
    if (*Curses->colors >= 256 && *Curses->color_pairs > 128)
        m_palette = Palette::Vga;
    else if (*Curses->colors >= 16 && *Curses->color_pairs > 128)
        m_palette = Palette::Sixteen;
    else if (*Curses->colors >= 8 && *Curses->color_pairs >= 64)
        m_palette = Palette::Eight;
    else
        return;
    int foregrounds = m_palette == Palette::Eight ? 8 : 16;
    m_small_pair_table = m_palette == Palette::Eight && *Curses->color_pairs <= 64;
    if (m_small_pair_table)
        Curses->assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < foregrounds; ++foreground) {
            short pair = colour_pair(foreground, background);
            if (pair == 0)
                continue;
            const auto& table = m_palette == Palette::Vga ? VgaColour : AnsiColour;
            Curses->init_pair(pair, table[static_cast<std::size_t>(foreground)],
                              table[static_cast<std::size_t>(background)]);
        }
    }
}

short TerminalDisplay::colour_pair(int foreground, int background) const
{
    if (m_palette == Palette::None)
        return 0;
    if (m_palette != Palette::Eight)
        return static_cast<short>(1 + background * 16 + foreground);
    int index = background * 8 + (foreground & 7);
    if (!m_small_pair_table)
        return static_cast<short>(1 + index);
    // Pairs 1 to 63 only: light gray on black (index 7) is the default pair 0, and black on
    // black takes its number.
    if (index == 7)
        return 0;
    return static_cast<short>(index == 0 ? 7 : index);
}

void TerminalDisplay::set_up_glyphs()
{
    for (int c = 0; c < 256; ++c) {
        auto glyph = static_cast<wchar_t>(cp437_to_unicode(static_cast<std::uint8_t>(c)));
        // A character the terminal would not show in one cell would shift the rest of the row.
        if (c == 0 || c == 255 || wcwidth(glyph) != 1)
            glyph = c == 0 || c == 255 ? L' ' : L'?';
        m_glyphs[static_cast<std::size_t>(c)] = glyph;
    }
}

void TerminalDisplay::capture_screen()
{
    Display::capture_screen();
    Console.cursor_x = std::clamp(m_start_column, 1, ScreenColumns);
    Console.cursor_y = std::clamp(m_start_row, 1, ScreenRows);
}

void TerminalDisplay::layout()
{
    m_rows = Curses->getmaxy(*Curses->stdscr);
    m_columns = Curses->getmaxx(*Curses->stdscr);
    m_status_line = m_graphics_layout || m_rows < ScreenRows || m_columns < ScreenColumns;
    m_view_columns = std::min(ScreenColumns, m_columns);
    m_view_rows = std::min(screen_rows(), m_status_line ? m_rows - 1 : m_rows);
    if (m_view_rows < 0)
        m_view_rows = 0;
    m_top = std::clamp(m_top, 0, screen_rows() - std::max(m_view_rows, 1));
    m_left = std::clamp(m_left, 0, ScreenColumns - std::max(m_view_columns, 1));
    m_shown_valid = false;
}

// A terminal smaller than the screen shows the part around the cursor.
void TerminalDisplay::follow_cursor(int column, int row)
{
    int top = m_top;
    int left = m_left;
    if (m_view_rows > 0) {
        if (row < top)
            top = row;
        else if (row >= top + m_view_rows)
            top = row - m_view_rows + 1;
    }
    if (m_view_columns > 0) {
        if (column < left)
            left = column;
        else if (column >= left + m_view_columns)
            left = column - m_view_columns + 1;
    }
    if (top != m_top || left != m_left) {
        m_top = top;
        m_left = left;
        m_shown_valid = false;
    }
}

void TerminalDisplay::put_cell(int y, int x, std::uint8_t c, std::uint8_t attribute)
{
    int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 0x07;
    attr_t attributes = A_NORMAL;
    if (attribute & 0x80)
        attributes |= A_BLINK;
    if (m_palette == Palette::Eight || m_palette == Palette::None) {
        if (foreground >= 8)
            attributes |= A_BOLD;
        if (m_palette == Palette::None && background != 0)
            attributes |= A_REVERSE;
    }
    wchar_t text[2] = {m_glyphs[c], L'\0'};
    cchar_t cell;
    Curses->setcchar(&cell, text, attributes, colour_pair(foreground, background), nullptr);
    // The bottom-right cell of the terminal is inserted: adding it would ask for a scroll.
    if (y == m_rows - 1 && x == m_columns - 1)
        Curses->mvwins_wch(*Curses->stdscr, y, x, &cell);
    else
        Curses->mvwadd_wch(*Curses->stdscr, y, x, &cell);
}

void TerminalDisplay::draw_status_line()
{
    int y = m_rows > screen_rows() ? screen_rows() : m_rows - 1;
    if (y < 0)
        return;
    // The longest of the forms that fits the terminal's width.
    int last_row = m_top + std::max(m_view_rows, 0);
    int last_column = m_left + m_view_columns;
    bool small = m_rows < screen_rows() + (m_graphics_layout ? 1 : 0) || m_columns < ScreenColumns;
    char text[160];
    if (m_graphics_layout && !small) {
        std::snprintf(text, sizeof text,
                      " Graphics screen at the terminal's resolution: half blocks of 8 x 8 pixels ");
    } else if (m_graphics_layout) {
        std::snprintf(text, sizeof text,
                      " Graphics screen in half blocks: columns %d-%d, rows %d-%d of 30 shown", m_left + 1,
                      last_column, m_top + 1, last_row);
        if (static_cast<int>(std::strlen(text)) > m_columns)
            std::snprintf(text, sizeof text, " Graphics: cols %d-%d rows %d-%d ", m_left + 1, last_column,
                          m_top + 1, last_row);
    } else {
        std::snprintf(
            text, sizeof text,
            " The terminal is %d x %d, smaller than the 80 x 25 screen: columns %d-%d and rows %d-%d "
            "are shown. ",
            m_columns, m_rows, m_left + 1, last_column, m_top + 1, last_row);
        if (static_cast<int>(std::strlen(text)) > m_columns)
            std::snprintf(text, sizeof text, " Terminal %dx%d < 80x25: columns %d-%d, rows %d-%d shown",
                          m_columns, m_rows, m_left + 1, last_column, m_top + 1, last_row);
        if (static_cast<int>(std::strlen(text)) > m_columns)
            std::snprintf(text, sizeof text, " 80x25: cols %d-%d rows %d-%d ", m_left + 1, last_column,
                          m_top + 1, last_row);
    }
    Curses->wattr_set(*Curses->stdscr, A_REVERSE, 0, nullptr);
    Curses->mvwaddnstr(*Curses->stdscr, y, 0, text, m_columns);
    Curses->wclrtoeol(*Curses->stdscr);
    Curses->wattr_set(*Curses->stdscr, A_NORMAL, 0, nullptr);
}

// The text screen as it is; the graphics screen as text cells at the terminal's resolution.
const std::uint8_t* TerminalDisplay::shown_cells()
{
    if (Console.mode != VideoMode::Graphics)
        return TextScreen.data();
    frame_to_cells(Frame, m_graphics_cells);
    return m_graphics_cells.data();
}

void TerminalDisplay::draw()
{
    if (!m_active || m_suspended)
        return;
    m_last_present = now_ms();
    if (window_resized) {
        window_resized = 0;
        winsize size{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
            Curses->resize_term(size.ws_row, size.ws_col);
        Curses->wclear(*Curses->stdscr);
        layout();
    }
    if (bool graphics = Console.mode == VideoMode::Graphics; graphics != m_graphics_layout) {
        m_graphics_layout = graphics;
        Curses->wclear(*Curses->stdscr);
        layout();
    }
    const std::uint8_t* cells = shown_cells();

    int cursor_x = Console.cursor_x - 1;
    int cursor_y = Console.cursor_y - 1;
    follow_cursor(cursor_x, cursor_y);
    bool redraw_all = !m_shown_valid;
    bool changed = redraw_all;
    for (int r = 0; r < m_view_rows; ++r) {
        auto offset = static_cast<std::size_t>((m_top + r) * RowBytes + m_left * 2);
        const std::uint8_t* now = cells + offset;
        std::uint8_t* shown = m_shown.data() + offset;
        auto bytes = static_cast<std::size_t>(m_view_columns * 2);
        if (!redraw_all && std::memcmp(now, shown, bytes) == 0)
            continue;
        for (int x = 0; x < m_view_columns; ++x) {
            std::size_t at = static_cast<std::size_t>(x) * 2;
            if (redraw_all || now[at] != shown[at] || now[at + 1] != shown[at + 1]) {
                put_cell(r, x, now[at], now[at + 1]);
                changed = true;
            }
        }
        std::memcpy(shown, now, bytes);
    }
    if (redraw_all && m_status_line)
        draw_status_line();
    m_shown_valid = true;

    // The graphics screen has no cursor of its own; the line editor draws one.
    bool visible = !m_graphics_layout && cursor_y >= m_top && cursor_y < m_top + m_view_rows &&
                   cursor_x >= m_left && cursor_x < m_left + m_view_columns;
    if (visible != m_cursor_visible) {
        Curses->curs_set(visible ? 1 : 0);
        m_cursor_visible = visible;
        changed = true;
    }
    if (changed || cursor_x != m_cursor_x || cursor_y != m_cursor_y) {
        if (visible)
            Curses->wmove(*Curses->stdscr, cursor_y - m_top, cursor_x - m_left);
        m_cursor_x = cursor_x;
        m_cursor_y = cursor_y;
        Curses->wrefresh(*Curses->stdscr);
    }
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

void TerminalDisplay::decode(std::string_view bytes)
{
    m_decoder.feed(bytes, *this);
    m_pending_since = m_decoder.pending() ? now_ms() : -1;
}

void TerminalDisplay::read_input(int timeout_ms)
{
    if (!m_typeahead.empty()) {
        std::string typed;
        typed.swap(m_typeahead);
        decode(typed);
    }
    if (m_input_ended)
        return;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    int ready = poll(&input, 1, timeout_ms);
    if (ready > 0 && (input.revents & POLLIN)) {
        // Everything that is there is decoded at once: a lone Escape at the end of what arrived
        // is the Escape key, so a sequence must not be cut where a read's buffer ends.
        std::array<char, ReadLimit> bytes;
        std::size_t length = 0;
        for (;;) {
            ssize_t n = read(STDIN_FILENO, bytes.data() + length, bytes.size() - length);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
                m_input_ended = true;
                break;
            }
            if (n < 0)
                break;
            length += static_cast<std::size_t>(n);
            if (length == bytes.size() || poll(&input, 1, 0) <= 0 || !(input.revents & POLLIN))
                break;
        }
        if (length > 0)
            decode(std::string_view(bytes.data(), length));
    } else if (ready > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        m_input_ended = true;
    }
    if (m_decoder.pending() && m_pending_since >= 0 && now_ms() - m_pending_since >= SequenceWaitMs) {
        m_decoder.flush(*this);
        m_pending_since = -1;
    }
}

void TerminalDisplay::pump_input()
{
    check_signals();
    if (!m_active || m_suspended)
        return;
    read_input(0);
    if (window_resized || now_ms() - m_last_present >= FrameMs)
        draw();
}

bool TerminalDisplay::wait_input(int timeout_ms)
{
    check_signals();
    if (!m_active || m_suspended)
        return false;
    if (m_input_ended)
        return false;
    int wait = timeout_ms;
    if (m_decoder.pending())
        wait = std::min(wait, static_cast<int>(SequenceWaitMs));
    pollfd input{STDIN_FILENO, POLLIN, 0};
    int ready = poll_unless_ending(&input, 1, wait);
    if (ready < 0) {
        check_signals();
        if (window_resized)
            draw();
        return true;
    }
    if (ready > 0 && !(input.revents & POLLIN) && (input.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        m_input_ended = true;
        return false;
    }
    if (ready == 0)
        read_input(0); // gives up on a sequence that waited long enough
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
    window_resized = 1; // the child may have left the terminal in another size
    m_decoder.reset();
    m_pending_since = -1;
    draw();
}

void TerminalDisplay::shutdown()
{
    if (!m_active)
        return;
    if (!m_suspended)
        draw();
    std::string rows = final_screen_text();
    if (!m_suspended)
        Curses->endwin();
    curses_active = 0;
    m_active = false;
    m_suspended = false;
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
    Curses->delscreen(m_screen);
    m_screen = nullptr;
    restore_signal_handlers();
    std::setlocale(LC_CTYPE, m_saved_locale.c_str());
}

void TerminalDisplay::append_attribute(std::string& out, std::uint8_t attribute) const
{
    append_capability(out, "sgr0");
    // Light gray on black is the terminal's own colours, so the rows read like any command's
    // output; black backgrounds are left to the terminal too.
    if (attribute == 0x07 || m_palette == Palette::None)
        return;
    int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 0x07;
    const char* set_foreground = capability("setaf");
    const char* set_background = capability("setab");
    const auto& table = m_palette == Palette::Vga ? VgaColour : AnsiColour;
    if (m_palette == Palette::Eight && foreground >= 8)
        append_capability(out, "bold");
    if (set_foreground) {
        int colour =
            table[static_cast<std::size_t>(m_palette == Palette::Eight ? foreground & 7 : foreground)];
        out += Curses->tiparm(set_foreground, colour);
    }
    if (set_background && background != 0)
        out += Curses->tiparm(set_background, static_cast<int>(table[static_cast<std::size_t>(background)]));
    if (attribute & 0x80)
        append_capability(out, "blink");
}

// The final screen's rows for the terminal's own screen: from the first row with anything on
// it to the last, or to the row above the cursor when that is further down; trailing blanks cut.
std::string TerminalDisplay::final_screen_text()
{
    std::string out;
    const std::uint8_t* cells = shown_cells();
    auto cell = [cells](int row, int column, int part) {
        return cells[static_cast<std::size_t>(row * RowBytes + column * 2 + part)];
    };
    auto used_length = [&](int row) {
        int length = ScreenColumns;
        while (length > 0 && is_blank_cell(cell(row, length - 1, 0), cell(row, length - 1, 1)))
            --length;
        return length;
    };
    int rows = Console.mode == VideoMode::Graphics ? FrameTextRows : ScreenRows;
    int first = 0;
    while (first < rows && used_length(first) == 0)
        ++first;
    if (first == rows)
        return out;
    int last = rows - 1;
    while (used_length(last) == 0)
        --last;
    last = std::max(last, Console.cursor_y - 2);
    for (int row = first; row <= last; ++row) {
        int length = used_length(row);
        int current = -1;
        for (int column = 0; column < length; ++column) {
            std::uint8_t attribute = cell(row, column, 1);
            if (attribute != current) {
                append_attribute(out, attribute);
                current = attribute;
            }
            char bytes[4];
            int count = encode_utf8(static_cast<char32_t>(m_glyphs[cell(row, column, 0)]), bytes);
            out.append(bytes, static_cast<std::size_t>(count));
        }
        if (current >= 0 && current != 0x07)
            append_capability(out, "sgr0");
        out += "\r\n";
    }
    return out;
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
