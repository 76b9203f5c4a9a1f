/*
 * Works out which rectangle of the 80-column screen fits the terminal, and words the line that
 * tells the user which part it is. lay_out comes first: it stores the terminal's size and derives
 * the view's size, its corner and whether a status line takes a row. follow then shifts only the
 * corner, and the other methods compute their answers from these fields. Before lay_out the view
 * is empty, so follow moves nothing and shows is false.
 */
#include "terminal_view.h"

#include "frame_cells.h"
#include "screen_memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orvan::platform {

int TerminalView::screen_rows() const
{
    return m_graphics ? FrameTextRows : ScreenRows;
}

int TerminalView::rows_needed(bool graphics)
{
    return graphics ? FrameTextRows + 1 : ScreenRows;
}

void TerminalView::lay_out(int terminal_rows, int terminal_columns, bool graphics)
{
    m_rows = terminal_rows;
    m_columns = terminal_columns;
    // Set before screen_rows() is called below, which reads it to choose the screen's height.
    m_graphics = graphics;
    // One row short of the screen: the row is worth more than a line saying it is missing.
    bool one_row_short = m_rows == screen_rows() - 1 && m_columns >= ScreenColumns;
    m_status_line = (m_graphics || m_rows < ScreenRows || m_columns < ScreenColumns) && !one_row_short;
    m_view_columns = std::min(ScreenColumns, m_columns);
    // The status line costs the view a row: a graphics screen on 28 terminal rows shows 27, while
    // on 29 it has no status line and shows all 29.
    m_view_rows = std::min(screen_rows(), m_status_line ? m_rows - 1 : m_rows);
    if (m_view_rows < 0)
        m_view_rows = 0;
    // Keeps the old corner unless the view would run past the screen's edge. An empty view counts
    // as one row, so the corner stays on a real row.
    m_top = std::clamp(m_top, 0, screen_rows() - std::max(m_view_rows, 1));
    m_left = std::clamp(m_left, 0, ScreenColumns - std::max(m_view_columns, 1));
}

bool TerminalView::follow(int column, int row)
{
    int top = m_top;
    int left = m_left;
    if (m_view_rows > 0) {
        // With 20 rows shown from top 0, row 24 gives top 24 - 20 + 1 = 5, which makes it the last
        // row shown.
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
    if (top == m_top && left == m_left)
        return false;
    m_top = top;
    m_left = left;
    return true;
}

bool TerminalView::shows(int column, int row) const
{
    return row >= m_top && row < m_top + m_view_rows && column >= m_left && column < m_left + m_view_columns;
}

bool TerminalView::smaller_than_screen() const
{
    return m_rows < screen_rows() || m_columns < ScreenColumns;
}

int TerminalView::status_row() const
{
    // Directly below the screen when there is room, else the terminal's last row; a terminal of 0
    // rows gives -1.
    return m_rows > screen_rows() ? screen_rows() : m_rows - 1;
}

std::string TerminalView::status_text() const
{
    // Already the last row counted from 1: top 5 with 20 rows reads as rows 6-25.
    int last_row = m_top + std::max(m_view_rows, 0);
    int last_column = m_left + m_view_columns;
    bool small = m_rows < screen_rows() + (m_graphics ? 1 : 0) || m_columns < ScreenColumns;
    char text[160];
    if (m_graphics && !small) {
        std::snprintf(text, sizeof text,
                      " Graphics screen at the terminal's resolution: half blocks of 8 x 8 pixels ");
    } else if (m_graphics) {
        std::snprintf(text, sizeof text,
                      " Graphics screen in half blocks: columns %d-%d, rows %d-%d of 30 shown", m_left + 1,
                      last_column, m_top + 1, last_row);
        // Measured after formatting, since the numbers' digits change the length.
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
    return text;
}

} // namespace orvan::platform
