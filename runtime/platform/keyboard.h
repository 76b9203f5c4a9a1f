#pragma once
// The keyboard: a queue of PC key codes. An extended key (cursor and function keys) is the
// code 0 followed by its scan code. Back ends fill the queue; keys typed by a stand-in for a
// person (typed_keys.h) join it when the program waits for them.

#include <cstdint>
#include <string_view>

namespace orvan::platform {

// True when a key is waiting. Cheap: the back end is pumped at most about once a
// millisecond, and not at all by back ends that need no pumping.
[[nodiscard]] bool key_waiting();

// The same for a reader of a whole line (INPUT's editor): typed keys of the line that are due
// join the queue first.
[[nodiscard]] bool key_waiting_for_line();

// Takes the next key, waiting for one. The stream display reads one character of standard
// input when the queue is empty; at the end of input the key is 0.
[[nodiscard]] std::uint8_t read_key();

// Exported, the two of them: the window module takes them from the program that loads it.
[[gnu::visibility("default")]] void push_key(std::uint8_t code);
[[gnu::visibility("default")]] void push_extended_key(std::uint8_t scan_code);
// Keys as if waiting in the keyboard buffer already (tests).
void push_keys(std::string_view codes);
// A line that names KEYPRESSED or INKEY$ starts (line_key stands for its text): a loop that
// polls may be given a typed key, and one that polls after the input has ended is counted
// (ended_input.h).
void keyboard_line_runs(std::uint32_t line_key);
// Empties the queue, drops the typed keys and forgets what was asked for after the end of
// input.
void clear_keys();

} // namespace orvan::platform
