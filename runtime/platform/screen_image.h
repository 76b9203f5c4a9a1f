#pragma once
// The picture of the screen as the user sees it: the text screen drawn with the 8 x 16 code
// page 437 font (640 x 400 pixels) or the graphics frame (640 x 480), as 0xRRGGBB pixels
// row by row. The window and the screenshots both show this picture. Also the screen's
// text as Unicode for the clipboard.

#include <cstdint>
#include <span>
#include <string>

namespace orvan::platform {

inline constexpr int ImageWidth = 640;
inline constexpr int TextImageHeight = 400;
inline constexpr int GraphicsImageHeight = 480;
inline constexpr int MaxImagePixels = ImageWidth * GraphicsImageHeight;

struct ImageSize {
    int width = ImageWidth;
    int height = TextImageHeight;
};

// Blinking characters and the cursor change every 16 frames of a 60 Hz screen.
inline constexpr int BlinkPhaseMs = 267;

// Exported, the four of them: the window module takes them from the program that loads it.

// The size of the active screen's picture.
[[gnu::visibility("default")]] [[nodiscard]] ImageSize screen_image_size();

// Draws the active screen into pixels (at least width * height of them). Blinking characters
// show when blink_visible is true and only their background otherwise.
[[gnu::visibility("default")]] void render_screen(std::span<std::uint32_t> pixels, bool blink_visible);

// Draws the text cursor, when the text screen is shown, over a picture render_screen made:
// the two bottom lines of its cell in the cell's colour.
[[gnu::visibility("default")]] void draw_text_cursor(std::span<std::uint32_t> pixels);

// The active screen's text in UTF-8: each row without its trailing blanks, rows ended by
// "\n", the empty rows at the bottom left out. On the graphics screen it is the text that
// BIOS output drew there.
[[gnu::visibility("default")]] [[nodiscard]] std::string screen_text_unicode();

} // namespace orvan::platform
