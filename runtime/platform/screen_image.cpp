/*
 * Turns the active screen into pixels or into text. Console.mode selects the source at each call:
 * the cells of TextScreen or the contents of Frame. The cursor is a separate step that must follow
 * render_screen, since drawing the picture again paints over it.
 */
#include "screen_image.h"

#include "code_page_437.h"
#include "console.h"
#include "cp437_font.h"
#include "graphics_frame.h"
#include "screen_memory.h"
#include "screen_text.h"

#include <algorithm>

namespace orvan::platform {
namespace {

bool graphics_shown()
{
    return Console.mode == VideoMode::Graphics;
}

void render_text(std::span<std::uint32_t> pixels, bool blink_visible)
{
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            // Cells take two bytes, the character first and its attribute after it.
            auto offset = static_cast<std::size_t>(row * RowBytes + column * 2);
            std::uint8_t c = TextScreen[offset];
            std::uint8_t attribute = TextScreen[offset + 1];
            std::uint32_t foreground = Palette[attribute & 0x0F];
            // The low four bits pick the foreground and the next three the background; the top bit
            // means blinking. Attribute 0x9E gives foreground 14, background 1 and a blinking
            // character.
            std::uint32_t background = Palette[(attribute >> 4) & 0x07];
            bool hidden = (attribute & 0x80) != 0 && !blink_visible;
            const Glyph& glyph = Cp437Font[c];
            // Row 1, column 2 (both from 0) starts at pixel 1 * 16 * 640 + 2 * 8 = 10256.
            std::uint32_t* cell = pixels.data() + (row * GlyphHeight * ImageWidth + column * GlyphWidth);
            for (int y = 0; y < GlyphHeight; ++y) {
                // Zero bits make the whole cell background, which is the hidden phase of a blink.
                std::uint8_t bits = hidden ? 0 : glyph[static_cast<std::size_t>(y)];
                std::uint32_t* line = cell + y * ImageWidth;
                for (int x = 0; x < GlyphWidth; ++x)
                    line[x] = (bits & (0x80 >> x)) ? foreground : background;
            }
        }
    }
}

void render_frame(std::span<std::uint32_t> pixels)
{
    // The 16 colours are looked up once for each picture, not once for each pixel. The values in
    // Frame.pixels index this table unchecked, so they must stay below 16.
    std::array<std::uint32_t, 16> shown{};
    for (int i = 0; i < 16; ++i)
        shown[static_cast<std::size_t>(i)] = frame_colour(static_cast<std::uint8_t>(i));
    for (std::size_t i = 0; i < Frame.pixels.size(); ++i)
        pixels[i] = shown[Frame.pixels[i]];
}

} // namespace

ImageSize screen_image_size()
{
    return graphics_shown() ? ImageSize{ImageWidth, GraphicsImageHeight}
                            : ImageSize{ImageWidth, TextImageHeight};
}

void render_screen(std::span<std::uint32_t> pixels, bool blink_visible)
{
    ImageSize size = screen_image_size();
    // A buffer too small for the active mode is left untouched.
    if (pixels.size() < static_cast<std::size_t>(size.width * size.height))
        return;
    if (graphics_shown())
        render_frame(pixels);
    else
        render_text(pixels, blink_visible);
}

void draw_text_cursor(std::span<std::uint32_t> pixels)
{
    // The cursor position counts from 1; one outside the screen draws nothing and must not reach
    // the cell lookup below.
    if (graphics_shown() || Console.cursor_x < 1 || Console.cursor_x > ScreenColumns ||
        Console.cursor_y < 1 || Console.cursor_y > ScreenRows ||
        pixels.size() < static_cast<std::size_t>(ImageWidth * TextImageHeight))
        return;
    std::uint8_t attribute =
        TextScreen[static_cast<std::size_t>(cell_offset(Console.cursor_x, Console.cursor_y) + 1)];
    std::uint32_t colour = Palette[attribute & 0x0F];
    int left = (Console.cursor_x - 1) * GlyphWidth;
    int top = (Console.cursor_y - 1) * GlyphHeight;
    for (int y = top + GlyphHeight - 2; y < top + GlyphHeight; ++y)
        std::fill_n(pixels.begin() + y * ImageWidth + left, GlyphWidth, colour);
}

std::string screen_text_unicode()
{
    std::string text;
    if (graphics_shown()) {
        // The frame's text has one byte for each character, hence stride 1; the text screen's
        // attributes make it 2 below.
        for (int row = 0; row < FrameTextRows; ++row)
            append_unicode_row(text, Frame.text.data() + row * FrameTextColumns, 1, FrameTextColumns);
    } else {
        for (int row = 0; row < ScreenRows; ++row)
            append_unicode_row(text, TextScreen.data() + row * RowBytes, 2, ScreenColumns);
    }
    // Each empty row left a lone "\n": "A\n\n\n" shrinks to "A\n". A blank screen shrinks to "\n",
    // which the next test turns into an empty string.
    while (text.size() >= 2 && text[text.size() - 1] == '\n' && text[text.size() - 2] == '\n')
        text.pop_back();
    if (text == "\n")
        text.clear();
    return text;
}

} // namespace orvan::platform
