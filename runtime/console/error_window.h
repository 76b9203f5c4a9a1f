#pragma once
// The error window: a framed box over the text screen with a line number and a message. The
// screen under it is saved to SCREEN_2.BIN while the box is shown, and put back after one
// key. The window is gated by ErrorWindowOn; while it is off every report here is silent and
// only the callers' own results show the error.

#include "../base/short_text.h"

#include <string_view>

namespace orvan {

// The file that holds the text screen while the window is open: the 4000 bytes of the
// screen memory, no header. Created (or overwritten) at every opening; not deleted.
inline constexpr const char* ErrorScreenFile = "SCREEN_2.BIN";

// Shows the window with the message and returns after a key was pressed and the screen put
// back. Returns at once while ErrorWindowOn is false. The cursor is left at column 23, row 13
// and the colours yellow on light gray. A failure to save or restore the screen file ends the
// program with a run-time error: code 5 when the file cannot be created or opened, 101 when
// it cannot be written completely, 100 when it cannot be read back completely.
void ShowError(std::string_view message);

// A frame in black on light gray, through the console's character output: the top line on
// row top, the bottom line on row limit - 1, the sides on the rows between, in columns left
// and right.
void DrawFrame(int left, int top, int right, int limit);

// Writes the text straight into the screen memory from the cursor position, in the current
// attribute, wrapping at column 80 and scrolling the memory (not the last row) at row 25. The
// cursor does not move.
void DirectWrite(std::string_view text);

} // namespace orvan
