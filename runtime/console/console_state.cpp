#include "console_state.h"

#include "../platform/graphics_frame.h"

namespace orvan {

constinit std::int16_t CursorX = 1;
constinit std::int16_t CursorY = 1;
constinit std::int16_t InkColour = 7;
constinit std::int16_t PaperColour = 0;
constinit std::uint8_t TextModeFlag = 1;

void StartGraphics()
{
    platform::start_graphics();
    platform::set_background_colour(PaperColour);
    platform::clear_graphics();
    platform::set_drawing_colour(InkColour);
}

} // namespace orvan
