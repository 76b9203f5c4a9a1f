#pragma once
// The graphics screen: 640 x 480 pixels of 4-bit colour indices into the 16-colour EGA/VGA
// palette, with the drawing state the graphics statements use, and BIOS text on it.
//
// The background colour works as on the adapter: it is what palette entry 0 shows, so
// setting it recolours at once every pixel of index 0, those drawn before included, and a
// clear fills the frame with index 0. Drawing in colour 0 therefore draws in the background
// colour, and drawing in the colour the background was set to looks the same but keeps its
// own index.

#include <array>
#include <cstdint>

namespace orvan::platform {

inline constexpr int FrameWidth = 640;
inline constexpr int FrameHeight = 480;

// Text on the graphics screen: 8 x 16 cells, 80 columns and 30 rows of which the console
// uses rows 1 to 25.
inline constexpr int GlyphWidth = 8;
inline constexpr int GlyphHeight = 16;
inline constexpr int FrameTextColumns = FrameWidth / GlyphWidth;
inline constexpr int FrameTextRows = FrameHeight / GlyphHeight;

struct GraphicsFrame {
    std::array<std::uint8_t, FrameWidth * FrameHeight> pixels{};
    std::uint8_t colour = 15;    // drawing colour
    std::uint8_t background = 0; // the colour palette entry 0 shows
    bool started = false;
    // The characters drawn by BIOS output, per cell (0 where none is), so the text on the
    // graphics screen can be copied out as text.
    std::array<std::uint8_t, FrameTextColumns * FrameTextRows> text{};
};
extern GraphicsFrame Frame;

// The standard 16 colours as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> Palette{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The colour a pixel of the frame shows (index 0 shows the background colour).
[[nodiscard]] inline std::uint32_t frame_colour(std::uint8_t index)
{
    return index == 0 ? Palette[Frame.background] : Palette[index & 0x0F];
}

// Switches to the 640 x 480 mode with 16 colours: drawing colour 15, background 0, cleared.
void start_graphics();
// Fills the frame with index 0, the background.
void clear_graphics();
// Both take the low four bits of a 16-bit colour value.
void set_drawing_colour(int colour);
void set_background_colour(int colour);
// Sets one pixel; positions outside the frame are clipped.
inline void put_pixel(int x, int y, std::uint8_t colour)
{
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(FrameWidth) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(FrameHeight))
        return;
    Frame.pixels[static_cast<std::size_t>(y * FrameWidth + x)] = static_cast<std::uint8_t>(colour & 0x0F);
}
[[nodiscard]] inline std::uint8_t get_pixel(int x, int y)
{
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(FrameWidth) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(FrameHeight))
        return 0;
    return Frame.pixels[static_cast<std::size_t>(y * FrameWidth + x)];
}

// Console output through the BIOS on the graphics screen: one character cell of 8 x 16 pixels
// at a 1-based column and row, and the scroll of the console's 25 text rows by one.
void graphics_text_draw(int column, int row, std::uint8_t c, std::uint8_t attribute);
void graphics_text_scroll();

} // namespace orvan::platform
