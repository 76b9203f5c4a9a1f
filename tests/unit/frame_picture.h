#pragma once
// Pictures of small regions of the graphics frame for pixel tests: one text row per pixel
// row, "." for index 0 and the hexadecimal digit of the index otherwise.

#include "runtime/platform/graphics_frame.h"

#include <string>
#include <vector>

namespace orvan::testing {

inline std::vector<std::string> frame_picture(int left, int top, int width, int height)
{
    std::vector<std::string> rows;
    for (int y = top; y < top + height; ++y) {
        std::string row;
        for (int x = left; x < left + width; ++x) {
            std::uint8_t index = platform::get_pixel(x, y);
            row.push_back(index == 0 ? '.' : "0123456789ABCDEF"[index]);
        }
        rows.push_back(row);
    }
    return rows;
}

// The number of pixels of the whole frame that are not index 0.
inline int lit_pixels()
{
    int count = 0;
    for (std::uint8_t index : platform::Frame.pixels)
        count += index != 0;
    return count;
}

} // namespace orvan::testing
