/*
 * Draws into the graphics frame and checks the terminal cells that frame_to_cells makes of it. A
 * cell stands for 8 by 16 pixels, and its upper and lower 8 by 8 blocks show one colour each by
 * means of blanks, full blocks and half blocks. Colours 8 to 15 are expected as foreground only,
 * so many cases turn on which half becomes the foreground and which colour has to give way to its
 * dark counterpart, 8 lower. A test starts graphics, draws, calls map and only then reads the
 * cells, which do not follow later drawing.
 */
#include "runtime/platform/frame_cells.h"
#include "runtime/platform/graphics_drawing.h"
#include "runtime/platform/graphics_frame.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvan {
namespace {

constexpr std::uint8_t Blank = ' ';
// Block characters of code page 437. A half block shows its own half in the foreground colour and
// the other half in the background colour, so one cell can hold two colours.
constexpr std::uint8_t FullBlock = 219;
constexpr std::uint8_t LowerHalf = 220;
constexpr std::uint8_t UpperHalf = 223;

// One terminal cell: its character and colours, at a column and row counted from 0.
struct ExpectedCell {
    int column;
    int row;
    std::uint8_t c;
    int foreground;
    int background;
};

// Turns a cell into text so that a failed comparison prints numbers and not raw characters: 223
// with attribute 0x1E becomes "223 in 14 on 1".
std::string describe(std::uint8_t c, std::uint8_t attribute)
{
    return std::to_string(c) + " in " + std::to_string(attribute & 0x0F) + " on " +
           std::to_string(attribute >> 4);
}

class FrameCellsTest : public testing::RuntimeTest {
  protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        platform::start_graphics();
    }

    void map() { platform::frame_to_cells(platform::Frame, cells); }
    [[nodiscard]] std::uint8_t char_at(int column, int row) const { return cells[offset(column, row)]; }
    [[nodiscard]] std::uint8_t attribute_at(int column, int row) const
    {
        return cells[offset(column, row) + 1];
    }

    // The colours a cell shows in its upper and its lower half.
    [[nodiscard]] std::array<int, 2> halves_at(int column, int row) const
    {
        // Undoes the choice of character, so a test can compare colours without caring which block
        // was used: UpperHalf with 14 on 1 gives {14, 1}.
        int foreground = attribute_at(column, row) & 0x0F;
        int background = attribute_at(column, row) >> 4;
        switch (char_at(column, row)) {
        case Blank:
            return {background, background};
        case FullBlock:
            return {foreground, foreground};
        case UpperHalf:
            return {foreground, background};
        case LowerHalf:
            return {background, foreground};
        default:
            ADD_FAILURE() << "cell " << column << ", " << row << " holds no block";
            // No colour is -1, so the caller's comparison fails as well.
            return {-1, -1};
        }
    }

    static std::size_t offset(int column, int row)
    {
        // A cell takes two bytes, the character and then its attribute, row after row. With 80
        // columns, column 1 of row 1 starts at byte 162.
        return static_cast<std::size_t>((row * platform::FrameTextColumns + column) * 2);
    }

    std::array<std::uint8_t, platform::FrameCellBytes> cells{};
};

// Both corners are included, so equal corners paint one pixel. The pixels are set directly, which
// leaves the drawing colour alone and allows index 0.
void paint(int x1, int y1, int x2, int y2, std::uint8_t colour)
{
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            platform::put_pixel(x, y, colour);
}

void line(int x1, int y1, int x2, int y2, int colour)
{
    platform::set_drawing_colour(colour);
    platform::draw_line(x1, y1, x2, y2);
}

TEST_F(FrameCellsTest, DrawingShowsAsHalfBlocks)
{
    struct Case {
        const char* name;
        void (*draw)();
        std::vector<ExpectedCell> drawn;
        ExpectedCell empty; // every other cell (its position unused)
    };
    // One drawn pixel is enough to colour its whole block. Pixel 163, 40 lies in column 163 / 8 =
    // 20 and row 40 / 16 = 2 with 8 left over, hence the lower half.
    const Case cases[] = {
        {"a one-pixel line in the upper blocks, to the frame's last column",
         [] { line(624, 7, 639, 7, 14); },
         {{78, 0, UpperHalf, 14, 0}, {79, 0, UpperHalf, 14, 0}},
         {0, 0, Blank, 7, 0}},
        {"a one-pixel line in the lower blocks of the last row",
         [] { line(0, 479, 8, 479, 12); },
         {{0, 29, LowerHalf, 12, 0}, {1, 29, LowerHalf, 12, 0}},
         {0, 0, Blank, 7, 0}},
        {"a single pixel",
         [] { line(163, 40, 163, 40, 2); },
         {{20, 2, LowerHalf, 2, 0}},
         {0, 0, Blank, 7, 0}},
        {"a vertical line through both blocks, dark and bright",
         [] {
             // Equal halves need no half block. Dark colour 4 becomes the background of a blank,
             // while bright 13 needs a full block and has its dark counterpart 5 behind it.
             line(3, 16, 3, 31, 4);
             line(11, 16, 11, 31, 13);
         },
         {{0, 1, Blank, 7, 4}, {1, 1, FullBlock, 13, 5}},
         {0, 0, Blank, 7, 0}},
        {"two dark halves",
         [] {
             // Two dark colours would fit either way round; the upper one is expected as the
             // foreground.
             paint(0, 0, 0, 0, 1);
             paint(0, 8, 0, 8, 6);
         },
         {{0, 0, UpperHalf, 1, 6}},
         {0, 0, Blank, 7, 0}},
        {"a bright half over a dark one, and under one",
         [] {
             // Only the dark colour can be the background, so the bright half decides between
             // UpperHalf and LowerHalf.
             paint(0, 0, 0, 0, 10);
             paint(0, 8, 0, 8, 5);
             paint(8, 0, 8, 0, 5);
             paint(8, 8, 8, 8, 10);
         },
         {{0, 0, UpperHalf, 10, 5}, {1, 0, LowerHalf, 10, 5}},
         {0, 0, Blank, 7, 0}},
        // Neither half is the background: the upper one keeps its colour, the lower one takes
        // the dark colour of its hue.
        {"two bright halves on black",
         [] {
             paint(0, 0, 7, 7, 14);
             // The lower 9 has to be the background and turns into 9 - 8 = 1.
             paint(0, 8, 0, 8, 9);
         },
         {{0, 0, UpperHalf, 14, 1}},
         {0, 0, Blank, 7, 0}},
        // A bright background keeps its colour in every cell; the drawing on it takes the dark
        // colour of its hue.
        {"a bright drawing on a bright background",
         [] {
             // An empty cell becomes a full block in 9, since 9 cannot be a background. Where a
             // line crosses the upper half, the lower half keeps 9 as the foreground and the line
             // gives way: 15 becomes 7 and 14 becomes 6.
             platform::set_background_colour(9);
             line(0, 2, 7, 2, 15);
             line(8, 12, 15, 12, 14);
             paint(16, 0, 23, 15, 12);
         },
         {{0, 0, LowerHalf, 9, 7}, {1, 0, UpperHalf, 9, 6}, {2, 0, FullBlock, 12, 4}},
         {0, 0, FullBlock, 9, 1}},
        {"a dark background under a drawing and in colour 0",
         [] {
             platform::set_background_colour(4);
             line(0, 0, 7, 0, 14);
             paint(8, 0, 15, 15, 2);
             // Index 0 shows the background colour, so painting it brings the lower half back to
             // 4.
             paint(8, 8, 15, 15, 0);
         },
         {{0, 0, UpperHalf, 14, 4}, {1, 0, UpperHalf, 2, 4}},
         {0, 0, Blank, 7, 4}},
        {"a block takes its most frequent colour other than index 0, the lower index of a tie",
         [] {
             // The upper block has three pixels of 5, one of 12 and sixty of index 0, and shows 5.
             // The lower block has one pixel each of 3 and 2, and the tie goes to 2.
             paint(0, 0, 0, 2, 5);
             paint(1, 0, 1, 0, 12);
             paint(0, 8, 0, 8, 3);
             paint(1, 8, 1, 8, 2);
         },
         {{0, 0, UpperHalf, 5, 2}},
         {0, 0, Blank, 7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case an empty frame and the default background; without it the previous
        // drawing and background would show through.
        platform::start_graphics();
        c.draw();
        map();
        // Every cell is compared, not just the drawn ones, so a stray block anywhere fails the
        // case.
        for (int row = 0; row < platform::FrameTextRows; ++row) {
            for (int column = 0; column < platform::FrameTextColumns; ++column) {
                ExpectedCell expected = c.empty;
                for (const ExpectedCell& drawn : c.drawn)
                    if (drawn.column == column && drawn.row == row)
                        expected = drawn;
                // The shift binds tighter than the bitwise or: 14 on 1 gives 14 + 16 = 30.
                auto attribute = static_cast<std::uint8_t>(expected.foreground | expected.background << 4);
                ASSERT_EQ(describe(char_at(column, row), attribute_at(column, row)),
                          describe(expected.c, attribute))
                    << "cell " << column << ", " << row;
            }
        }
    }
}

// Every block a circle's outline passes through shows its colour, and no other does: the
// outline keeps no gap and gains no stray block.
TEST_F(FrameCellsTest, CircleOutlineIsShownInEveryBlockItCrosses)
{
    struct Case {
        int x, y;
        unsigned radius;
        int colour;
        int background;
    };
    // The second circle runs over the top edge, as 30 - 37 is below 0, and the third over the
    // right and bottom edges. The backgrounds are all dark and so can be shown unchanged.
    const Case cases[] = {
        {320, 240, 100, 15, 0}, {50, 30, 37, 3, 0}, {600, 470, 60, 14, 1}, {100, 100, 3, 2, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + ", radius " +
                     std::to_string(c.radius));
        platform::start_graphics();
        platform::set_background_colour(c.background);
        platform::set_drawing_colour(c.colour);
        platform::draw_circle(c.x, c.y, c.radius);
        map();
        for (int row = 0; row < platform::FrameTextRows; ++row) {
            for (int column = 0; column < platform::FrameTextColumns; ++column) {
                std::array<int, 2> shown = halves_at(column, row);
                for (int half = 0; half < 2; ++half) {
                    // The expected state comes from the frame's own pixels, so no circle formula
                    // is repeated here. Background pixels keep index 0 whatever the background
                    // colour, so any other index was drawn.
                    bool lit = false;
                    for (int y = 0; y < 8; ++y)
                        for (int x = 0; x < 8; ++x)
                            lit = lit || platform::get_pixel(column * 8 + x, row * 16 + half * 8 + y) != 0;
                    ASSERT_EQ(shown[static_cast<std::size_t>(half)], lit ? c.colour : c.background)
                        << "cell " << column << ", " << row << (half == 0 ? " upper" : " lower");
                }
            }
        }
    }
}

TEST_F(FrameCellsTest, TextShowsWhileNothingIsDrawnOverIt)
{
    struct Case {
        const char* name;
        void (*draw)();
        std::vector<ExpectedCell> shown;
    };
    const Case cases[] = {
        {"text over a drawing",
         [] {
             // The line crosses cells 0 to 4. Text positions count from 1, so column 3 is cell 2,
             // where the letter hides the line while the cells on both sides still show it.
             line(0, 4, 39, 4, 12);
             platform::graphics_text_draw(3, 1, 'A', 14);
         },
         {{1, 0, UpperHalf, 12, 0}, {2, 0, 'A', 14, 0}, {3, 0, UpperHalf, 12, 0}}},
        {"text on a background colour, dark and bright",
         [] {
             platform::set_background_colour(1);
             platform::graphics_text_draw(1, 1, 'x', 15);
         },
         {{0, 0, 'x', 15, 1}, {1, 0, Blank, 7, 1}}},
        {"text on a bright background takes the dark colour of its hue",
         [] {
             // The letter must be the foreground, so the background 11 becomes 3 in its cell,
             // while the empty cell beside it keeps 11 as a full block.
             platform::set_background_colour(11);
             platform::graphics_text_draw(1, 1, 'x', 4);
         },
         {{0, 0, 'x', 4, 3}, {1, 0, FullBlock, 11, 3}}},
        {"text on the console's last row and below it",
         [] {
             platform::graphics_text_draw(80, 25, 'Z', 10);
             platform::graphics_text_draw(1, 30, 'q', 9);
         },
         {{79, 24, 'Z', 10, 0}, {0, 29, 'q', 9, 0}}},
        {"text exclusive-ored onto an empty cell",
         [] { platform::graphics_text_draw(1, 1, 'H', 0x8E); },
         {{0, 0, 'H', 14, 0}}},
        {"a line and a shape drawn over text",
         [] {
             // Once drawn over, a cell is judged by its pixels again. The line gives the upper
             // half 12, and what is left of the dot, which lies in the lower half, gives 14, shown
             // as its dark counterpart 6.
             platform::graphics_text_draw(1, 1, '.', 14);
             line(0, 2, 7, 2, 12);
             platform::graphics_text_draw(2, 1, 'A', 14);
             paint(8, 0, 15, 15, 5);
         },
         {{0, 0, UpperHalf, 12, 6}, {1, 0, Blank, 7, 5}}},
        {"a line drawn over a blank that BIOS output wrote",
         [] {
             // A blank leaves nothing to see in its cell; if the cell still counted as text after
             // the line, the blank would hide the line.
             platform::graphics_text_draw(2, 1, ' ', 14);
             line(8, 0, 15, 0, 10);
         },
         {{1, 0, UpperHalf, 10, 0}}},
        {"text in colour 0 is not seen",
         [] { platform::graphics_text_draw(1, 1, 'A', 0); },
         {{0, 0, Blank, 7, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::start_graphics();
        c.draw();
        map();
        // Only the listed cells are compared here; the rest of the frame is not looked at.
        for (const ExpectedCell& expected : c.shown) {
            auto attribute = static_cast<std::uint8_t>(expected.foreground | expected.background << 4);
            EXPECT_EQ(
                describe(char_at(expected.column, expected.row), attribute_at(expected.column, expected.row)),
                describe(expected.c, attribute))
                << "cell " << expected.column << ", " << expected.row;
        }
    }
}

} // namespace
} // namespace orvan
