#pragma once
// The PC character set (code page 437) and Unicode: how each of the 256 characters looks
// (box drawing, blocks, accented letters, and symbols for the control codes 1-31 and 127),
// and the way back for typed input.

#include <cstdint>

namespace orvan::platform {

// The Unicode character that shows a code page 437 character (0 shows as a blank).
[[nodiscard]] char32_t cp437_to_unicode(std::uint8_t c);

// The code page 437 character for a Unicode character, or -1 when there is none.
[[nodiscard]] int unicode_to_cp437(char32_t code_point);

// Writes the UTF-8 form of a code point (at most 4 bytes); returns the byte count.
int encode_utf8(char32_t code_point, char* out);

} // namespace orvan::platform
