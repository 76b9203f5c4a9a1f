#pragma once
// Keys typed by a stand-in for a person (orvan run --keys, ORVAN_KEYS): each key becomes
// available when the program next waits for one, not before, so a key meant for an INPUT is
// not taken by the keyboard poll of the statements before it. The program waits
//
// - in a read that blocks (INPUT's editor, LET ... = INKEY$, the error window's key): the keys
//   of one line (up to and including the next Enter or Escape) are given at once;
// - in a loop that polls INKEY$ or KEYPRESSED: when a line naming them runs a second time
//   since the last key or wait, one key is given for the poll (an extended key with its scan
//   code), and only once the key before has been read. A line that looks at the keyboard once
//   on the way to an INPUT gets nothing.
//
// A pace (--keys-delay) holds each key back until that many milliseconds after the one before
// was given (the first: after the start).

#include <cstdint>
#include <string>
#include <string_view>

namespace orvan::platform {

// --keys TEXT: the text with \r (Enter), \n, \t, \e (Escape), \\ and \xHH standing for the
// codes, and \0 starting an extended key (\0H is cursor up). The text is UTF-8, as a Linux
// command line is: each character beyond ASCII is the key of its code page 437 character
// (é is 130). False, with the reason in error, for bytes that are not UTF-8 and for a
// character code page 437 lacks.
[[nodiscard]] bool decode_key_text(std::string_view text, std::string& keys, std::string& error);

// The keys to type, replacing any not yet given.
void type_keys(std::string_view codes, int delay_ms);
// True while typed keys are left.
[[nodiscard]] bool typed_keys_left();
// How much a wait takes: one key (an extended key with its scan code), or the keys up to and
// including the next Enter or Escape.
enum class TypedAmount { Key, Line };
// Moves the next keys into the keyboard queue when they are due; when wait is true, waits
// until the first is due.
void give_typed_keys(TypedAmount amount, bool wait);
// A line naming INKEY$ or KEYPRESSED starts (line is its text's key): gives one key to a loop
// that polls.
void give_typed_key_to_poll(std::uint32_t line);

} // namespace orvan::platform
