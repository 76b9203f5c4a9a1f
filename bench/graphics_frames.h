#pragma once
// Graphics frames for the measures of the terminal display's mapping of the frame to cells:
// an empty screen, a busy drawing and a screen full of text.

#include "bench_support.h"
#include "runtime/platform/graphics_drawing.h"
#include "runtime/platform/graphics_frame.h"

#include <cstdint>

namespace orvan::bench {

enum class FrameContents { Empty, Drawing, Text };

// A fresh runtime on a quiet display, on the graphics screen with the contents given. The
// drawing is 200 lines between random points and 40 circles, in every colour over a blue
// background, with 10 rows of text across it; the text is 30 rows of random letters in random
// colours.
inline void prepare_frame(FrameContents contents)
{
    fill_store_to(0);
    platform::start_graphics();
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t below) {
        seed = seed * 1103515245 + 12345;
        return static_cast<int>((seed >> 16) % below);
    };
    if (contents == FrameContents::Drawing) {
        platform::set_background_colour(1);
        for (int i = 0; i < 200; ++i) {
            platform::set_drawing_colour(1 + i % 15);
            platform::draw_line(next(640), next(480), next(640), next(480));
        }
        for (int i = 0; i < 40; ++i) {
            platform::set_drawing_colour(1 + i % 15);
            platform::draw_circle(next(640), next(480), static_cast<unsigned>(5 + next(150)));
        }
        for (int row = 1; row <= 10; ++row)
            for (int column = 1; column <= platform::FrameTextColumns; ++column)
                platform::graphics_text_draw(column, row * 3, static_cast<std::uint8_t>('A' + next(26)), 14);
    } else if (contents == FrameContents::Text) {
        for (int row = 1; row <= platform::FrameTextRows; ++row)
            for (int column = 1; column <= platform::FrameTextColumns; ++column)
                platform::graphics_text_draw(column, row, static_cast<std::uint8_t>('A' + next(26)),
                                             static_cast<std::uint8_t>(1 + next(15)));
    }
}

} // namespace orvan::bench
