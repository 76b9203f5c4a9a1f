#pragma once
// The display back ends behind one small interface: the stream (standard output is not a
// terminal), the terminal and the window; in the WebAssembly build, the web page. The runtime
// talks to the current one only through the console, the keyboard and the speaker. Every
// handler does nothing by default.

#include "../base/short_text.h"

#include <string_view>

namespace orvan::platform {

enum class DisplayKind { Automatic, Stream, Terminal, Window, Web };

// A place on the screen: column and row, from 1.
struct ScreenPlace {
    int column = 1;
    int row = 1;
};

// Exported: the window module takes it from the program that loads it.
class __attribute__((visibility("default"))) Display {
  public:
    virtual ~Display() = default;
    [[nodiscard]] virtual DisplayKind kind() const = 0;

    // Where the user's screen had its cursor before the program started (the program's screen
    // starts blank, its cursor there: console.h's start_screen); the default is the top-left
    // corner.
    [[nodiscard]] virtual ScreenPlace start_cursor() const { return {}; }

    // Characters written through the console's character output while its echo is on, in
    // order; line ends arrive separately.
    virtual void text_output(std::string_view) {}
    virtual void line_end() {}
    // The screen memory or the frame changed; the back end shows it when it likes.
    virtual void screen_changed() {}
    // The program is about to wait: show everything now.
    virtual void present() {}
    // Moves waiting input into the keyboard queue. Called at most about once a millisecond.
    virtual void pump_input() {}
    [[nodiscard]] virtual bool needs_pump() const { return false; }
    // Blocks until input arrives or the timeout passes (milliseconds); false when input can
    // never arrive (end of input).
    virtual bool wait_input(int timeout_ms);
    // The stream display reads keys and lines from standard input; others use the queue.
    [[nodiscard]] virtual bool reads_standard_input() const { return false; }
    // One key from standard input: its code, or -1 at the end of input.
    virtual int read_input_key() { return -1; }
    // One line from standard input, without its line end; false at the end of input.
    virtual bool read_input_line(ShortText&) { return false; }
    // True when no input can come any more (standard input read to its end); looks without
    // waiting. A terminal or a window can always send more.
    [[nodiscard]] virtual bool input_ended() { return false; }

    virtual void tone(unsigned /*frequency*/) {}
    virtual void tone_off() {}
    virtual void bell() {}
    // Before and after a child process owns the screen and the keyboard.
    virtual void suspend() {}
    virtual void resume() {}
    // A child's output has nowhere to go but the program's screen (a window): SHELL shows it
    // there as console output, as it arrives.
    [[nodiscard]] virtual bool shows_child_output() const { return false; }
    // Writes buffered output.
    virtual void flush() {}
    // Restores what the back end changed (terminal modes, window); safe to call twice.
    virtual void shutdown() {}
};

// The current back end; the stream display until one is selected.
[[nodiscard]] Display& display();

// Puts a back end in place (tests); the previous one is shut down.
void install_display(Display* display);

} // namespace orvan::platform
