/*
 * Keeps the text console: a cursor, an attribute and a mode in Console, and character and
 * attribute byte pairs in TextScreen. Output passes through place, which acts on control codes and
 * hands the rest to put_visible; that draws in graphics or stores in text memory, then moves the
 * cursor. The write functions also echo to the display when asked, and report the change once the
 * screen is updated.
 */
#include "console.h"

#include "display.h"
#include "graphics_frame.h"
#include "screen_memory.h"

#include <algorithm>
#include <cstring>

namespace orvan::platform {

constinit ConsoleState Console{};

namespace {

void scroll_up()
{
    // Source and destination overlap, so this must be memmove. The freed bottom row takes the
    // current attribute, not that of the row above.
    std::memmove(TextScreen.data(), TextScreen.data() + RowBytes, ScreenBytes - RowBytes);
    for (int offset = ScreenBytes - RowBytes; offset < ScreenBytes; offset += 2) {
        TextScreen[static_cast<std::size_t>(offset)] = ' ';
        TextScreen[static_cast<std::size_t>(offset + 1)] = Console.attribute;
    }
}

void line_feed()
{
    // The column stays as it is; callers that want a new line set it to 1 themselves.
    if (++Console.cursor_y > ScreenRows) {
        Console.cursor_y = ScreenRows;
        if (Console.mode == VideoMode::Graphics && !Console.direct_video)
            graphics_text_scroll();
        else
            scroll_up();
    }
}

void put_visible(std::uint8_t c)
{
    if (Console.mode == VideoMode::Graphics && !Console.direct_video) {
        graphics_text_draw(Console.cursor_x, Console.cursor_y, c, Console.attribute);
    } else {
        auto offset = static_cast<std::size_t>(cell_offset(Console.cursor_x, Console.cursor_y));
        TextScreen[offset] = c;
        TextScreen[offset + 1] = Console.attribute;
    }
    // Wrapping happens at once, not at the next character, so filling the bottom right cell
    // scrolls the screen.
    if (++Console.cursor_x > ScreenColumns) {
        Console.cursor_x = 1;
        line_feed();
    }
}

void place(std::uint8_t c)
{
    switch (c) {
    case 7:
        display().bell();
        break;
    case 8:
        // Backspace only moves the cursor: it erases nothing and stops at column 1.
        if (Console.cursor_x > 1)
            --Console.cursor_x;
        break;
    case 10:
        line_feed();
        break;
    case 13:
        Console.cursor_x = 1;
        break;
    default:
        put_visible(c);
    }
}

} // namespace

void reset_console()
{
    // Echo outlives the reset; everything else returns to its default.
    const bool echo = Console.echo;
    Console = ConsoleState{};
    Console.echo = echo;
}

void set_text_mode()
{
    Console.mode = VideoMode::Text;
    Console.attribute = 0x07;
    clear_screen();
}

void set_text_colour(std::uint8_t colour)
{
    // A colour above 15 becomes its low four bits plus bit 7: 20 (0x14) gives 0x84, and over
    // attribute 0x17 the result is 0x94. A colour below 16 clears bit 7.
    if (colour & 0xF0)
        colour = static_cast<std::uint8_t>((colour & 0x0F) | 0x80);
    Console.attribute = static_cast<std::uint8_t>((Console.attribute & 0x70) | colour);
}

void set_text_background(std::uint8_t colour)
{
    // Only three bits fit the background, so 9 acts as 1 and turns 0x07 into 0x17; bit 7 is kept.
    Console.attribute = static_cast<std::uint8_t>((Console.attribute & 0x8F) | ((colour & 0x07) << 4));
}

void set_attribute(std::uint8_t attribute)
{
    Console.attribute = attribute;
}

void clear_screen()
{
    for (int offset = 0; offset < ScreenBytes; offset += 2) {
        TextScreen[static_cast<std::size_t>(offset)] = ' ';
        TextScreen[static_cast<std::size_t>(offset + 1)] = Console.attribute;
    }
    Console.cursor_x = 1;
    Console.cursor_y = 1;
    display().screen_changed();
}

void start_screen()
{
    for (int offset = 0; offset < ScreenBytes; offset += 2) {
        TextScreen[static_cast<std::size_t>(offset)] = ' ';
        TextScreen[static_cast<std::size_t>(offset + 1)] = 0x07;
    }
    ScreenPlace cursor = display().start_cursor();
    Console.cursor_x = std::clamp(cursor.column, 1, ScreenColumns);
    Console.cursor_y = std::clamp(cursor.row, 1, ScreenRows);
}

void goto_xy(int column, int row)
{
    // A position off the screen is ignored whole, not clamped, so cell_offset gets valid
    // coordinates.
    if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows)
        return;
    Console.cursor_x = column;
    Console.cursor_y = row;
}

void set_direct_video(bool direct)
{
    Console.direct_video = direct;
}

void write_char(std::uint8_t c)
{
    place(c);
    if (Console.echo) {
        char byte = static_cast<char>(c);
        display().text_output(std::string_view(&byte, 1));
    }
    display().screen_changed();
}

void write_text(std::string_view text)
{
    for (char c : text)
        place(static_cast<std::uint8_t>(c));
    // The text is echoed in one call, control codes included, after all of it is placed.
    if (Console.echo && !text.empty())
        display().text_output(text);
    display().screen_changed();
}

void write_line_end()
{
    Console.cursor_x = 1;
    line_feed();
    if (Console.echo)
        display().line_end();
    display().screen_changed();
}

} // namespace orvan::platform
