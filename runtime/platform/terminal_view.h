#pragma once
// The part of the program's screen the terminal shows: the text screen's 25 rows or the
// graphics screen's 30, all of them when the terminal has room, else the part around the
// cursor. A status line below says which part, and always on the graphics screen, except when
// the terminal is only one row short of the screen. Positions count from 0.

#include <string>

namespace orvan::platform {

class TerminalView {
  public:
    // The terminal's size and the screen it shows; the view stays where it was as far as it
    // can.
    void lay_out(int terminal_rows, int terminal_columns, bool graphics);
    // Moves the view the least that brings the cell at column, row into it; true when it moved.
    bool follow(int column, int row);

    [[nodiscard]] int terminal_rows() const { return m_rows; }
    [[nodiscard]] int terminal_columns() const { return m_columns; }
    [[nodiscard]] bool graphics() const { return m_graphics; }
    // The screen's rows: 25 of text, 30 of graphics.
    [[nodiscard]] int screen_rows() const;
    // The terminal rows that show the whole screen: the 25 of text, or the 30 of graphics and
    // the status line below them.
    [[nodiscard]] static int rows_needed(bool graphics);
    [[nodiscard]] int rows() const { return m_view_rows; }
    [[nodiscard]] int columns() const { return m_view_columns; }
    [[nodiscard]] int top() const { return m_top; }
    [[nodiscard]] int left() const { return m_left; }
    [[nodiscard]] bool shows(int column, int row) const;
    // The terminal cannot show the whole screen.
    [[nodiscard]] bool smaller_than_screen() const;

    [[nodiscard]] bool has_status_line() const { return m_status_line; }
    // The terminal row of the status line; negative when the terminal has none to give.
    [[nodiscard]] int status_row() const;
    // The longest of the status line's forms that fits the terminal's width.
    [[nodiscard]] std::string status_text() const;

  private:
    int m_rows = 0;
    int m_columns = 0;
    bool m_graphics = false;
    int m_view_rows = 0;
    int m_view_columns = 0;
    int m_top = 0;
    int m_left = 0;
    bool m_status_line = false;
};

} // namespace orvan::platform
