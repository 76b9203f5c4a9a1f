#include "graphics_frame.h"

#include "console.h"
#include "cp437_font.h"
#include "display.h"
#include "screen_memory.h"

#include <cstring>

namespace orvan::platform {

constinit GraphicsFrame Frame{};

void start_graphics()
{
    Console.mode = VideoMode::Graphics;
    Frame.started = true;
    Frame.colour = 15;
    Frame.background = 0;
    clear_graphics();
}

void clear_graphics()
{
    Frame.pixels.fill(0);
    Frame.text.fill(0);
    display().screen_changed();
}

void set_drawing_colour(int colour)
{
    Frame.colour = static_cast<std::uint8_t>(colour & 0x0F);
}

void set_background_colour(int colour)
{
    Frame.background = static_cast<std::uint8_t>(colour & 0x0F);
    display().screen_changed();
}

// The character is drawn in the low four bits of the attribute over a cell of index 0; with
// bit 7 set its pixels are exclusive-ored into the cell instead, as the BIOS does, and the
// cell's other pixels stay.
void graphics_text_draw(int column, int row, std::uint8_t c, std::uint8_t attribute)
{
    if (column < 1 || column > FrameTextColumns || row < 1 || row > FrameTextRows)
        return;
    auto colour = static_cast<std::uint8_t>(attribute & 0x0F);
    bool exclusive = (attribute & 0x80) != 0;
    const auto& glyph = Cp437Font[c];
    int left = (column - 1) * GlyphWidth;
    int top = (row - 1) * GlyphHeight;
    for (int y = 0; y < GlyphHeight; ++y) {
        std::uint8_t* line = Frame.pixels.data() + (top + y) * FrameWidth + left;
        std::uint8_t bits = glyph[static_cast<std::size_t>(y)];
        for (int x = 0; x < GlyphWidth; ++x) {
            bool set = (bits & (0x80 >> x)) != 0;
            if (exclusive) {
                if (set)
                    line[x] = static_cast<std::uint8_t>(line[x] ^ colour);
            } else {
                line[x] = set ? colour : 0;
            }
        }
    }
    Frame.text[static_cast<std::size_t>((row - 1) * FrameTextColumns + (column - 1))] = c;
}

// The console's rows 1 to 25 move up by one text row; its last row is cleared to the
// background. The rows below the console's (pixel rows 400 to 479) stay as they are.
void graphics_text_scroll()
{
    constexpr int RowPixels = GlyphHeight * FrameWidth;
    constexpr int ConsolePixels = ScreenRows * RowPixels;
    std::memmove(Frame.pixels.data(), Frame.pixels.data() + RowPixels, ConsolePixels - RowPixels);
    std::memset(Frame.pixels.data() + ConsolePixels - RowPixels, 0, RowPixels);
    std::memmove(Frame.text.data(), Frame.text.data() + FrameTextColumns,
                 (ScreenRows - 1) * FrameTextColumns);
    std::memset(Frame.text.data() + (ScreenRows - 1) * FrameTextColumns, 0, FrameTextColumns);
    display().screen_changed();
}

} // namespace orvan::platform
