#pragma once
// A cache of prepared statement lines. PrepareLine depends on the line alone, and a program
// executes the same few lines over and over (the bodies of its loops), so a line is prepared
// once and afterwards found again by its text. PrepareLine stays the reference: tests hold the
// two against each other.

#include "../base/short_text.h"

namespace orvan {

// Lines kept at once; a line whose entry another line took is prepared again.
inline constexpr int PreparedLineEntries = 128;

struct PreparedEntry {
    bool filled = false;
    ShortText line{ShortText::StaticInit{}};
    ShortText prepared{ShortText::StaticInit{}}; // PrepareLine(line)
    bool names_keyboard = false;                 // the prepared text holds KEYPRESSED or INKEY$
};

// The entry of the line, prepared now or found again. The reference stays valid until the
// next call.
[[nodiscard]] const PreparedEntry& PreparedLine(const ShortText& line);

// Empties the cache.
void ResetPreparedLines();

} // namespace orvan
