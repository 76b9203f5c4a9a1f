#pragma once
// The characters of a source: a program's text is code page 437, as on DOS, but a source
// saved on Linux is UTF-8. The whole source is judged at once: when it is valid UTF-8 each
// character becomes its code page 437 character, and otherwise its bytes are taken as code
// page 437 as they are (a source from DOS). A UTF-8 byte-order mark at its start is dropped.

#include <cstdint>
#include <string>
#include <vector>

namespace orvan {

// A character of a UTF-8 source that no code page 437 character in a line can stand for: one
// that code page 437 lacks, or one that stands for the line end characters 10 and 13 there
// (their lines would count differently). It is read as "?". One entry per line: the first
// such character and how many more the line has.
struct MissingCharacter {
    std::int32_t line = 0;   // 1-based, counted as the translator counts lines
    std::int32_t column = 0; // 1-based, in characters
    char32_t code_point = 0;
    std::int32_t more = 0;
    friend bool operator==(const MissingCharacter&, const MissingCharacter&) = default;
};

// Turns a source as read into the program's text, in place; it never grows, and its line ends
// stay where they were, so its lines count alike before and after. The characters read as
// "?" are added to missing when it is given.
void DecodeSource(std::string& text, std::vector<MissingCharacter>* missing = nullptr);

} // namespace orvan
