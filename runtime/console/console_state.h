#pragma once
// The runtime's console globals: the cursor record, the ink and paper colours and the mode
// flag, and the switches between the text and the graphics screen in those colours. Only the
// functions here write them; InitRuntime gives them their start values through
// ResetConsoleState.
//
// The cursor record is not the console's cursor: it is the position as last recorded, which
// GOTOXY sets even where the console's cursor cannot go. Likewise the mode flag is the
// program's view of the screen, set only by SCREEN and the start-up, while the console's own
// mode also follows the screen restored at the end.

#include "../platform/console.h"

#include <cstdint>

namespace orvan {

extern std::int16_t CursorX;   // the cursor column as last recorded
extern std::int16_t CursorY;   // the cursor row as last recorded
extern std::int16_t InkColour; // 0 to 15 (or its negative remainder), without the blink
extern std::int16_t PaperColour;
extern std::uint8_t TextModeFlag; // 1 on the text screen, 0 on the graphics screen

// CursorX and CursorY := where the console's cursor is now. Inline: the word loop records
// the cursor in every pass.
inline void RecordCursor()
{
    CursorX = static_cast<std::int16_t>(platform::where_x());
    CursorY = static_cast<std::int16_t>(platform::where_y());
}

// CursorX and CursorY := the position given, whether or not the cursor can stand there.
void RecordCursorAt(std::int16_t x, std::int16_t y);

void SetInkColour(std::int16_t colour);
void SetPaperColour(std::int16_t colour);

// The colour text mode in the paper and ink colours, cleared; TextModeFlag := 1.
void EnterTextScreen();
// StartGraphics, then the graphics screen cleared; TextModeFlag := 0.
void EnterGraphicsScreen();

// Starts the graphics screen, cleared to the paper colour and drawing in the ink colour.
void StartGraphics();

// The start values: the cursor record at 1, 1, light gray ink on black paper, and the text
// screen entered in them (cleared).
void ResetConsoleState();

} // namespace orvan
