/*
 * Turns a finished screen of character and attribute bytes into one string of UTF-8 text and
 * terminfo sequences. The rows are narrowed to the used range, then written one by one with the
 * glyphs and colours of the caller's TerminalCells; writing the string out is left to the caller.
 */
#include "terminal_final_rows.h"

#include "code_page_437.h"
#include "screen_memory.h"

#include <algorithm>

namespace orvan::platform {
namespace {

// Blink and foreground do not matter on black: a space with 0x87 is blank, one with 0x17 is not.
bool is_blank_cell(std::uint8_t c, std::uint8_t attribute)
{
    return (c == 0 || c == ' ' || c == 255) && (attribute & 0x70) == 0;
}

} // namespace

std::string final_screen_rows(const std::uint8_t* cells, int rows, int cursor_row, const TerminalCells& look)
{
    std::string out;
    auto cell = [cells](int row, int column, int part) {
        return cells[static_cast<std::size_t>(row * RowBytes + column * 2 + part)];
    };
    auto used_length = [&](int row) {
        int length = ScreenColumns;
        while (length > 0 && is_blank_cell(cell(row, length - 1, 0), cell(row, length - 1, 1)))
            --length;
        return length;
    };
    int first = 0;
    while (first < rows && used_length(first) == 0)
        ++first;
    if (first == rows)
        return out;
    int last = rows - 1;
    while (used_length(last) == 0)
        --last;
    // cursor_row counts from 1, last from 0: with the cursor on row 10, last is at least 8.
    last = std::max(last, cursor_row - 2);
    for (int row = first; row <= last; ++row) {
        int length = used_length(row);
        int current = -1;
        for (int column = 0; column < length; ++column) {
            std::uint8_t attribute = cell(row, column, 1);
            if (attribute != current) {
                look.append_attribute(out, attribute);
                current = attribute;
            }
            char bytes[4];
            int count = encode_utf8(static_cast<char32_t>(look.glyph(cell(row, column, 0))), bytes);
            out.append(bytes, static_cast<std::size_t>(count));
        }
        if (current >= 0 && current != 0x07)
            append_capability(out, "sgr0");
        out += "\r\n";
    }
    return out;
}

} // namespace orvan::platform
