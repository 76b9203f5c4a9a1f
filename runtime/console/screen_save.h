#pragma once
// The copy of the text screen taken at start-up, put back by STOP and END, and the clearing of
// the active screen.

#include "../platform/screen_memory.h"

#include <array>
#include <cstdint>

namespace orvan {

extern std::array<std::uint8_t, platform::ScreenBytes> ScreenCopy;
extern std::int16_t SavedCursorX;
extern std::int16_t SavedCursorY;

// Copies the text screen memory and the cursor position.
void SaveScreen();
// Text mode, then the copy back into the screen memory and the cursor to its saved place.
void RestoreScreen();
// CLS: the active screen cleared in PaperColour, with InkColour as the colour after it.
void ClearScreen();

} // namespace orvan
