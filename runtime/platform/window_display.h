#pragma once
// The window back end: an SDL2 window that shows the text screen with the 8 x 16 code page
// 437 font (with blinking characters and the cursor) or the graphics frame, scaled by the
// largest whole factor that fits, with the picture's aspect kept. Keys become PC key codes,
// the speaker a square wave, and closing the window ends the program normally.
//
// Keys of the window itself, which programs never receive: Alt+Enter switches full screen
// on and off; Ctrl+Shift+C copies the screen's text to the clipboard as Unicode.
//
// The back end lives in a module of its own, liborvanwindow.so, which the runtime loads only
// when a window is wanted: SDL2 and the fifty libraries it brings cost a program about 6 ms
// of start-up, which programs on the stream or the terminal should not pay. The runtime loads
// the file ORVAN_WINDOW_MODULE names by an absolute path (loading it runs its code), or looks
// for the module only at absolute places of its own: beside the running executable's real
// path and beside liborvanrt.so's, in ../lib from each, and in the install folder.

#include "display.h"

#include <string>

namespace orvan::platform {

// True when the environment names a desktop to show a window on (DISPLAY or WAYLAND_DISPLAY).
[[nodiscard]] bool window_display_possible();

// Loads the module and starts the window back end, or returns nullptr with the reason when
// the module is not found or SDL cannot start it. The back end lives for the rest of the
// process.
[[nodiscard]] Display* open_window_display(std::string& reason);

// The milliseconds from the window's last tone() to the first audio block that carries the
// tone to the sound device, or -1 when no tone has started or no window was opened (for the
// benchmark).
[[nodiscard]] double window_tone_start_ms();

} // namespace orvan::platform
