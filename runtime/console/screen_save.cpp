/*
 * Keeps a single copy of the text screen's bytes and cursor position, so each save replaces the
 * one before, and clears whichever screen TextModeFlag selects.
 */
#include "screen_save.h"

#include "../platform/console.h"
#include "../platform/display.h"
#include "../platform/graphics_frame.h"
#include "console_state.h"

namespace orvan {

constinit std::array<std::uint8_t, platform::ScreenBytes> ScreenCopy{};
constinit std::int16_t SavedCursorX = 1;
constinit std::int16_t SavedCursorY = 1;

void SaveScreen()
{
    ScreenCopy = platform::TextScreen;
    SavedCursorX = static_cast<std::int16_t>(platform::where_x());
    SavedCursorY = static_cast<std::int16_t>(platform::where_y());
}

void RestoreScreen()
{
    platform::set_text_mode();
    platform::TextScreen = ScreenCopy;
    platform::goto_xy(SavedCursorX, SavedCursorY);
    // The bytes were assigned straight to the screen memory, so the display is told of the change
    // here.
    platform::display().screen_changed();
}

void ClearScreen()
{
    // Any flag value other than 1 or 0 leaves the screen untouched.
    if (TextModeFlag == 1) {
        platform::set_text_background(static_cast<std::uint8_t>(PaperColour));
        platform::set_text_colour(static_cast<std::uint8_t>(InkColour));
        platform::clear_screen();
    } else if (TextModeFlag == 0) {
        platform::set_background_colour(PaperColour);
        platform::clear_graphics();
        platform::set_drawing_colour(InkColour);
    }
}

} // namespace orvan
