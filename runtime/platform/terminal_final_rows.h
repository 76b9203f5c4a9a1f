#pragma once
// The final screen's rows for the terminal's own screen, when the program ends: from the first
// row with anything on it to the last, or to the row above the cursor when that is further
// down; trailing blanks cut; each in its colours, ending in the terminal's defaults.

#include "terminal_cells.h"

#include <cstdint>
#include <string>

namespace orvan::platform {

// cells: rows of 80 cells, two bytes each; cursor_row counts from 1.
[[nodiscard]] std::string final_screen_rows(const std::uint8_t* cells, int rows, int cursor_row,
                                            const TerminalCells& look);

} // namespace orvan::platform
