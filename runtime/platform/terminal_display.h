#pragma once
// The terminal display: the program runs full screen in the user's terminal through ncursesw.
// The 80 x 25 screen memory is shown as it changes (code page 437 as Unicode, 16 foreground
// and 8 background colours with blink, the cursor where the program put it); only changed
// cells are redrawn, at most about 60 times a second and whenever the program waits. Keys
// are decoded to PC codes into the keyboard queue. The terminal is put back on every way out:
// the exit handlers, Ctrl-C, SIGTERM, SIGHUP and SIGQUIT (restored, then the signal's own
// end), and crashes (restored, then the signal raised again).
//
// The program's screen starts blank with the cursor on the row where the terminal's cursor
// stood (a terminal's contents cannot be read back), so the banner appears where the user's
// next line would be. When the program ends, the terminal's own screen comes back and the
// final screen's rows from the first used row to the cursor are printed onto it: a normal end
// leaves the program's output there, END and STOP leave the banner (the saved screen's only
// contents) below what the terminal showed. A terminal without an alternate screen (vt100, the
// Linux console) is cleared instead and the rows printed from its top.
//
// A terminal smaller than the screen is asked to grow (terminal_resize.h) when the display
// starts and when the graphics screen, which needs 31 rows, is first shown; the old size is
// asked back on every way out, before the final rows are printed.
//
// The graphics screen is shown at the terminal's resolution, a terminal cell for each 8 x 16
// text cell of it (frame_cells.h): the text BIOS output drew there, each character in its
// colour, and the drawing in half blocks, all 30 rows when the terminal has room for them and
// a status line below that says so.

#include "display.h"

#include <string>

namespace orvan::platform {

// Starts the terminal display on standard input and output. Returns nullptr, with the reason
// in why_not, when they are not a usable terminal; nothing is changed then.
[[nodiscard]] Display* open_terminal_display(std::string& why_not);

} // namespace orvan::platform
