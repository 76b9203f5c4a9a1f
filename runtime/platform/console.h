#pragma once
// The text console: cursor, text attribute, character output with line ends, wrapping and
// scrolling, clearing, and the switch between direct screen-memory output and BIOS output.
// Positions count from 1. All output lands in the screen memory (or, through the BIOS on the
// graphics screen, in the graphics frame); while echo is on, the characters also go to the
// display back end's text stream, which is what the stream display writes to its output.

#include <cstdint>
#include <string_view>

namespace orvan::platform {

enum class VideoMode : std::uint8_t { Text = 3, Graphics = 0x12 };

struct ConsoleState {
    int cursor_x = 1;
    int cursor_y = 1;
    std::uint8_t attribute = 0x07;
    bool direct_video = true;
    VideoMode mode = VideoMode::Text;
    bool echo = false;
};
// Exported: the window module takes it from the program that loads it.
[[gnu::visibility("default")]] extern ConsoleState Console;

// The record at its start (text mode, light gray on black, direct writing, the cursor at 1, 1);
// the echo stays as the start-up or a test set it, since it belongs to the display chosen.
void reset_console();

// Video mode 3: leaves the graphics screen, light gray on black, cleared, cursor at 1, 1.
void set_text_mode();
// Foreground from the low four bits; blinking when any of bits 4 to 7 is set.
void set_text_colour(std::uint8_t colour);
// Background from the low three bits; foreground and blinking stay.
void set_text_background(std::uint8_t colour);
void set_attribute(std::uint8_t attribute);
// Blanks in the current attribute over the whole screen; cursor to 1, 1.
void clear_screen();
// The screen before the program starts: blanks in light gray on black, the cursor where the
// display found the user's (Display::start_cursor).
void start_screen();
// A position outside the screen leaves the cursor where it is.
void goto_xy(int column, int row);
[[nodiscard]] inline int where_x()
{
    return Console.cursor_x;
}
[[nodiscard]] inline int where_y()
{
    return Console.cursor_y;
}
void set_direct_video(bool direct);

// Character output: 7 rings the bell, 8 moves back, 10 moves down, 13 to column 1; every other
// character is shown and advances the cursor, wrapping at column 80 and scrolling at row 25.
void write_char(std::uint8_t c);
void write_text(std::string_view text);
// A line end: column 1 of the next row (scrolling at the bottom); "\n" on the text stream.
void write_line_end();

// Turns the echo to the text stream off for its lifetime (banner, editor field, error window).
class QuietConsole {
  public:
    QuietConsole() : m_was(Console.echo) { Console.echo = false; }
    ~QuietConsole() { Console.echo = m_was; }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

  private:
    bool m_was;
};

} // namespace orvan::platform
