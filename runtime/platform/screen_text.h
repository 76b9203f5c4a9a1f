#pragma once
// The text screen as plain text: 25 lines of UTF-8, the code page 437 characters as their
// Unicode equivalents, each line without its trailing blanks and ended by "\n". Any display
// back end can leave it in a file at the end of a program, so that headless runs and tests can
// check a screen laid out with cursor moves and colours.

#include "screen_memory.h"

#include <span>
#include <string>

namespace orvan::platform {

// Appends one row of cells (a character every stride bytes) as UTF-8 without its trailing
// blanks, then "\n". The characters 0 and 255 show as blanks, so they are blanks here.
void append_unicode_row(std::string& text, const std::uint8_t* cells, int stride, int columns);

[[nodiscard]] std::string screen_text(std::span<const std::uint8_t, ScreenBytes> screen);

// Writes screen_text of the screen memory to the file, whole or not at all (atomic_file.h);
// on failure says so on standard error and returns false.
bool write_screen_text(const char* path);

} // namespace orvan::platform
