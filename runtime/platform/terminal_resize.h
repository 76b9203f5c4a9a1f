#pragma once
// The window-size request of xterm and the terminals that follow it (CSI 8 ; rows ; columns t):
// a terminal smaller than the screen is asked to make its text area large enough, and the size
// it had is asked back when the program ends. Terminals that do not know the request ignore
// it; then the size stays and the terminal display shows the part around the cursor. The
// request is sent only when the terminal is too small, and never when ORVAN_TERMINAL_RESIZE
// is 0 or in a tmux pane.

namespace orvan::platform {

// When the terminal on standard output has fewer rows or columns than asked, asks for them
// (keeping a larger dimension as it is) and waits a little for the new size; not when as much
// was asked for before. True when the size changed.
bool ask_terminal_size(int rows, int columns);

// Asks for the size the terminal had before the first request, when there was one and the
// size is another now; at most once. Async-signal-safe: the signal handlers that put the
// terminal back call it too.
void give_back_terminal_size();

} // namespace orvan::platform
