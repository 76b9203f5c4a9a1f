#pragma once
// The graphics frame as text cells, for a display that can only show characters: each 8 x 16
// text cell of the frame becomes one cell of a character and an attribute, laid out as screen
// memory lays out the text screen (two bytes a cell, 80 cells a row), 30 rows.
//
// A cell where BIOS output drew a character that nothing has drawn over since shows that
// character in the colour most of its lit pixels have, on the background colour. Every other
// cell shows its upper and its lower 8 x 8 block as two coarse pixels, with the half-block
// characters of code page 437. A block takes the colour most of its pixels other than index 0
// have, so that a line one pixel thin stays visible; a block with none shows the background
// colour, which is what index 0 shows.
//
// An attribute has 16 foreground colours but only 8 backgrounds (0 to 7, bit 7 is blink and
// is never set here), so a cell of two colours puts a bright one in the foreground. When both
// halves are bright, one of them is shown in the dark colour of the same hue (frame_cells.cpp
// says which).

#include "graphics_frame.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace orvan::platform {

inline constexpr std::size_t FrameCellBytes = static_cast<std::size_t>(FrameTextColumns * FrameTextRows * 2);

// Writes the cells of the whole frame.
void frame_to_cells(const GraphicsFrame& frame, std::span<std::uint8_t, FrameCellBytes> cells);

} // namespace orvan::platform
