#pragma once
// The colour text screen: 80 x 25 cells of a character byte and an attribute byte, row by row
// from the top-left cell. It is the single truth of the text screen: console output, direct
// writes, screen save and restore and the error window all work on it, and the display back
// ends show it.

#include <array>
#include <cstdint>
#include <span>

namespace orvan::platform {

inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenRows = 25;
inline constexpr int ScreenBytes = ScreenColumns * ScreenRows * 2;
inline constexpr int RowBytes = ScreenColumns * 2;

// Exported: the window module takes it from the program that loads it.
[[gnu::visibility("default")]] extern std::array<std::uint8_t, ScreenBytes> TextScreen;

[[nodiscard]] inline std::span<std::uint8_t, ScreenBytes> screen_memory()
{
    return TextScreen;
}

// Byte offset of the cell at a 1-based column and row.
[[nodiscard]] constexpr int cell_offset(int column, int row)
{
    return (row - 1) * RowBytes + (column - 1) * 2;
}

// Rows 2 to 25 move up to rows 1 to 24; row 25 keeps its contents (the direct-write scroll).
void scroll_memory_up_keep_last_row();

} // namespace orvan::platform
