#pragma once
// The web back end, in the WebAssembly build: the page's canvas shows the text screen with
// the 8 x 16 code page 437 font (with blinking characters and the cursor) or the graphics
// frame, the picture the window shows; the page scales it by whole factors. Keys pressed on
// the page become PC key codes as in the window (key_press.h), the speaker a square wave of
// the page's audio. Waiting (INPUT, INKEY$ loops, delays, BEEP) hands the page its turn, and
// a busy program does so about every frame, so the page stays alive while a program runs.
//
// The page's script provides the other half: Module.orvanPage with draw, takeKey, takeTurn,
// tone, toneOff, bell and started (web/page.html).

#include "../display.h"

#include <string>

namespace orvan::platform {

// Starts the web back end; it lives for the rest of the program.
[[nodiscard]] Display* open_web_display(std::string& reason);

} // namespace orvan::platform
