#pragma once
// The keyboard: a queue of PC key codes. An extended key (cursor and function keys) is the
// code 0 followed by its scan code. Back ends fill the queue; keys typed by a stand-in for a
// person (typed_keys.h) join it when the program waits for them.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvan::platform {

// The state key_waiting reads inline: the queue's ends, and how many polls from now on are
// sure to find the back end not due for pumping while the queue stays empty (counted down by
// each, with the count of polls since the last clock read counted up as the back end's own
// test would count it).
namespace poll_state {
extern std::size_t head;
extern std::size_t tail;
extern unsigned quiet_polls;
extern unsigned polls;
} // namespace poll_state

// key_waiting when the queue is empty and no quiet poll is left: asks the back end.
[[nodiscard]] bool key_waiting_asked();

// True when a key is waiting. Cheap: the back end is pumped at most about once a
// millisecond, and not at all by back ends that need no pumping; a poll that can neither find
// a key nor pump is a few instructions inline (the word loop polls in every pass).
[[nodiscard]] inline bool key_waiting()
{
    if (poll_state::head != poll_state::tail)
        return true;
    if (poll_state::quiet_polls != 0) {
        --poll_state::quiet_polls;
        ++poll_state::polls;
        return false;
    }
    return key_waiting_asked();
}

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
// Forgets the quiet polls: the next poll asks the back end (a display was installed).
void forget_quiet_polls();

} // namespace orvan::platform
