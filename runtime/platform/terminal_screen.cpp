/*
 * Keeps the curses window in step with the program's screen. Each draw takes the current cells,
 * from text memory or from a graphics frame converted to cells, and sends curses only those in the
 * view that differ from the copy of what was last shown. A new size, a mode switch or a moved view
 * makes that copy invalid, which forces a full redraw. Curses must have started before set_up, and
 * set_up comes before the first draw.
 */
#include "terminal_screen.h"

#include "console.h"
#include "graphics_frame.h"
#include "screen_memory.h"
#include "terminal_final_rows.h"
#include "terminal_resize.h"
#include "terminal_signals.h"

#include <cstdio>
#include <cstring>
#include <sys/ioctl.h>
#include <unistd.h>

namespace orvan::platform {

void TerminalScreen::set_up()
{
    m_look.set_up();
    lay_out(m_view.graphics());
}

void TerminalScreen::lay_out(bool graphics)
{
    m_view.lay_out(Curses->getmaxy(*Curses->stdscr), Curses->getmaxx(*Curses->stdscr), graphics);
    m_shown_valid = false;
    if (m_view.smaller_than_screen()) {
        m_was_small = true;
        // Stays set once the graphics screen did not fit, so the advice names its larger row count
        // even when the text screen is laid out last.
        m_was_small_for_graphics = m_was_small_for_graphics || graphics;
    }
}

std::string TerminalScreen::small_terminal_advice() const
{
    if (!m_was_small)
        return {};
    char text[200];
    std::snprintf(
        text, sizeof text,
        "orvan: the terminal (%d x %d) was smaller than the program's screen; make it at least %d x %d to "
        "see the whole screen\n",
        m_view.terminal_columns(), m_view.terminal_rows(), ScreenColumns,
        TerminalView::rows_needed(m_was_small_for_graphics));
    return text;
}

// The text screen as it is; the graphics screen as text cells at the terminal's resolution.
const std::uint8_t* TerminalScreen::shown_cells()
{
    if (Console.mode != VideoMode::Graphics)
        return TextScreen.data();
    frame_to_cells(Frame, m_graphics_cells);
    return m_graphics_cells.data();
}

void TerminalScreen::put_cell(int y, int x, std::uint8_t c, std::uint8_t attribute)
{
    cchar_t cell = m_look.curses_cell(c, attribute);
    // The bottom-right cell of the terminal is inserted: adding it would ask for a scroll.
    if (y == m_view.terminal_rows() - 1 && x == m_view.terminal_columns() - 1)
        Curses->mvwins_wch(*Curses->stdscr, y, x, &cell);
    else
        Curses->mvwadd_wch(*Curses->stdscr, y, x, &cell);
}

void TerminalScreen::draw_status_line()
{
    int y = m_view.status_row();
    if (y < 0)
        return;
    std::string text = m_view.status_text();
    Curses->wattr_set(*Curses->stdscr, A_REVERSE, 0, nullptr);
    Curses->mvwaddnstr(*Curses->stdscr, y, 0, text.c_str(), m_view.terminal_columns());
    Curses->wclrtoeol(*Curses->stdscr);
    Curses->wattr_set(*Curses->stdscr, A_NORMAL, 0, nullptr);
}

void TerminalScreen::draw(bool resized)
{
    bool graphics = Console.mode == VideoMode::Graphics;
    // The graphics screen needs more rows than the text screen: the terminal is asked for them
    // when it switches.
    if (graphics && !m_view.graphics() && ask_terminal_size(TerminalView::rows_needed(true), ScreenColumns)) {
        // This draw handles the new size, so the pending resize is taken as well; left there, it
        // would make the next draw clear and repaint everything again.
        resized = true;
        (void)take_terminal_resized();
    }
    if (resized) {
        // When the size cannot be read or is 0, curses keeps the size it has, and the screen is
        // still cleared and laid out again.
        winsize size{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
            Curses->resize_term(size.ws_row, size.ws_col);
        Curses->wclear(*Curses->stdscr);
        lay_out(m_view.graphics());
    }
    if (graphics != m_view.graphics()) {
        Curses->wclear(*Curses->stdscr);
        lay_out(graphics);
    }
    const std::uint8_t* cells = shown_cells();

    int cursor_x = Console.cursor_x - 1;
    int cursor_y = Console.cursor_y - 1;
    // After the view moves, a terminal position shows another screen cell, so the copy no longer
    // tells what stands there.
    if (m_view.follow(cursor_x, cursor_y))
        m_shown_valid = false;
    bool redraw_all = !m_shown_valid;
    bool changed = redraw_all;
    for (int r = 0; r < m_view.rows(); ++r) {
        // Both buffers are indexed by screen position, not view position: with 160 bytes a row,
        // top 5 and left 10, r = 2 starts at 7 * 160 + 20 = 1140.
        auto offset = static_cast<std::size_t>((m_view.top() + r) * RowBytes + m_view.left() * 2);
        const std::uint8_t* now = cells + offset;
        std::uint8_t* shown = m_shown.data() + offset;
        auto bytes = static_cast<std::size_t>(m_view.columns() * 2);
        if (!redraw_all && std::memcmp(now, shown, bytes) == 0)
            continue;
        for (int x = 0; x < m_view.columns(); ++x) {
            std::size_t at = static_cast<std::size_t>(x) * 2;
            if (redraw_all || now[at] != shown[at] || now[at + 1] != shown[at + 1]) {
                put_cell(r, x, now[at], now[at + 1]);
                changed = true;
            }
        }
        std::memcpy(shown, now, bytes);
    }
    if (redraw_all && m_view.has_status_line())
        draw_status_line();
    m_shown_valid = true;

    // The graphics screen has no cursor of its own; the line editor draws one.
    bool visible = !m_view.graphics() && m_view.shows(cursor_x, cursor_y);
    if (visible != m_cursor_visible) {
        Curses->curs_set(visible ? 1 : 0);
        m_cursor_visible = visible;
        changed = true;
    }
    // Writing cells moves curses' own cursor, so any change needs the wmove before the refresh,
    // even when the program's cursor stayed where it was.
    if (changed || cursor_x != m_cursor_x || cursor_y != m_cursor_y) {
        if (visible)
            Curses->wmove(*Curses->stdscr, cursor_y - m_view.top(), cursor_x - m_view.left());
        m_cursor_x = cursor_x;
        m_cursor_y = cursor_y;
        Curses->wrefresh(*Curses->stdscr);
    }
}

std::string TerminalScreen::final_rows()
{
    // Taken afresh rather than from m_shown, which is filled only where the view has been.
    const std::uint8_t* cells = shown_cells();
    int rows = Console.mode == VideoMode::Graphics ? FrameTextRows : ScreenRows;
    return final_screen_rows(cells, rows, Console.cursor_y, m_look);
}

} // namespace orvan::platform
