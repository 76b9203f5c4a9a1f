#pragma once
// The terminal display's drawing through curses: the text screen as it is, or the graphics
// screen as text cells at the terminal's resolution (frame_cells.h), in the view around the
// cursor (terminal_view.h) with its status line; only the cells that changed since the last
// drawing are redrawn. The cursor is shown where the program put it, on the text screen only.

#include "frame_cells.h"
#include "terminal_cells.h"
#include "terminal_view.h"

#include <array>
#include <cstdint>
#include <string>

namespace orvan::platform {

class TerminalScreen {
  public:
    // After curses started: the cells' look and the view for the terminal's size.
    void set_up();
    // Shows what changed; resized: the terminal may have another size.
    void draw(bool resized);
    // The final screen's rows for the terminal's own screen (terminal_final_rows.h).
    [[nodiscard]] std::string final_rows();
    // When the terminal was ever too small for the screen: one line that says how to see all of
    // it; else empty.
    [[nodiscard]] std::string small_terminal_advice() const;

  private:
    // The view for the terminal's size and the screen shown; everything is drawn anew.
    void lay_out(bool graphics);
    [[nodiscard]] const std::uint8_t* shown_cells();
    void put_cell(int y, int x, std::uint8_t c, std::uint8_t attribute);
    void draw_status_line();

    TerminalCells m_look;
    TerminalView m_view;
    // What the terminal shows: the cells, valid or not, and the cursor.
    std::array<std::uint8_t, FrameCellBytes> m_shown{};
    bool m_shown_valid = false;
    std::array<std::uint8_t, FrameCellBytes> m_graphics_cells{};
    bool m_was_small = false;
    bool m_was_small_for_graphics = false;
    int m_cursor_x = -1;
    int m_cursor_y = -1;
    bool m_cursor_visible = true;
};

} // namespace orvan::platform
