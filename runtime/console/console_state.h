#pragma once
// The runtime's console globals: the cursor record, the ink and paper colours and the mode
// flag, and the start of the graphics screen in those colours. InitRuntime gives them their
// start values.

#include <cstdint>

namespace orvan {

extern std::int16_t CursorX;   // the cursor column as last recorded
extern std::int16_t CursorY;   // the cursor row as last recorded
extern std::int16_t InkColour; // 0 to 15 (or its negative remainder), without the blink
extern std::int16_t PaperColour;
extern std::uint8_t TextModeFlag; // 1 on the text screen, 0 on the graphics screen

// Starts the graphics screen, cleared to the paper colour and drawing in the ink colour.
void StartGraphics();

} // namespace orvan
