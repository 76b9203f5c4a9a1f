/*
 * Holds the runtime's screen settings and applies them to the platform when a text or graphics
 * screen is entered.
 */
#include "console_state.h"

#include "../platform/graphics_frame.h"

namespace orvan {

constinit std::int16_t CursorX = 1;
constinit std::int16_t CursorY = 1;
constinit std::int16_t InkColour = 7;
constinit std::int16_t PaperColour = 0;
constinit std::uint8_t TextModeFlag = 1;

void RecordCursorAt(std::int16_t x, std::int16_t y)
{
    CursorX = x;
    CursorY = y;
}

void SetInkColour(std::int16_t colour)
{
    // Stores the colour without touching the console, which takes it later, as in EnterTextScreen,
    // StartGraphics or EditLine.
    InkColour = colour;
}

void SetPaperColour(std::int16_t colour)
{
    PaperColour = colour;
}

void EnterTextScreen()
{
    platform::set_text_mode();
    platform::set_text_background(static_cast<std::uint8_t>(PaperColour));
    platform::set_text_colour(static_cast<std::uint8_t>(InkColour));
    platform::clear_screen();
    TextModeFlag = 1;
}

void EnterGraphicsScreen()
{
    // StartGraphics leaves TextModeFlag as it is, so the flag is cleared separately below.
    StartGraphics();
    platform::clear_graphics();
    TextModeFlag = 0;
}

void StartGraphics()
{
    platform::start_graphics();
    platform::set_background_colour(PaperColour);
    platform::clear_graphics();
    platform::set_drawing_colour(InkColour);
}

void ResetConsoleState()
{
    RecordCursorAt(1, 1);
    InkColour = 7;
    PaperColour = 0;
    // Comes last because it reads both colours just set.
    EnterTextScreen();
}

} // namespace orvan
