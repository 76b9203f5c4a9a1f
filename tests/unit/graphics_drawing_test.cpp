#include "frame_picture.h"
#include "runtime/platform/graphics_drawing.h"
#include "runtime/platform/graphics_frame.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvan {
namespace {

using testing::frame_picture;
using testing::lit_pixels;
using Picture = std::vector<std::string>;

class GraphicsDrawingTest : public testing::RuntimeTest {
  protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        platform::start_graphics();
        platform::set_drawing_colour(15);
    }
};

TEST_F(GraphicsDrawingTest, LinesFollowBresenhamWhicheverEndComesFirst)
{
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        Picture picture; // the region (0, 0) to (4, 4)
    };
    const Case cases[] = {
        // Ties (the ideal line half way between two rows) go to the row of the start.
        {"shallow", 0, 0, 4, 2, {"FF...", "..FF.", "....F", ".....", "....."}},
        {"shallow rising", 0, 2, 4, 0, {"....F", "..FF.", "FF...", ".....", "....."}},
        {"steep", 0, 0, 2, 4, {"F....", "F....", ".F...", ".F...", "..F.."}},
        {"diagonal", 0, 0, 4, 4, {"F....", ".F...", "..F..", "...F.", "....F"}},
        {"horizontal", 1, 2, 3, 2, {".....", ".....", ".FFF.", ".....", "....."}},
        {"vertical", 3, 1, 3, 3, {".....", "...F.", "...F.", "...F.", "....."}},
        {"one point", 2, 2, 2, 2, {".....", ".....", "..F..", ".....", "....."}},
        {"gentle", 0, 0, 4, 1, {"FFF..", "...FF", ".....", ".....", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool reversed : {false, true}) {
            platform::clear_graphics();
            if (reversed)
                platform::draw_line(c.x2, c.y2, c.x1, c.y1);
            else
                platform::draw_line(c.x1, c.y1, c.x2, c.y2);
            EXPECT_EQ(frame_picture(0, 0, 5, 5), c.picture) << (reversed ? "drawn from the end" : "");
            EXPECT_EQ(lit_pixels(), [&] {
                int n = 0;
                for (const std::string& row : c.picture)
                    for (char p : row)
                        n += p != '.';
                return n;
            }());
        }
    }
}

// Every pixel of a line lies on the ideal line rounded to the nearer pixel, ties towards the
// start; this checks the drawing against that rule for lines whose ends lie anywhere in the
// 16-bit range, so the skip over the part outside the frame must land exactly.
TEST_F(GraphicsDrawingTest, LinesMatchTheRoundedIdealLineWhereverTheirEndsLie)
{
    std::uint32_t seed = 12345;
    auto next = [&](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(2 * range + 1)) - range;
    };
    for (int line = 0; line < 200; ++line) {
        int range = line < 100 ? 700 : 32768;
        int x1 = next(range) + 320, y1 = next(range) + 240, x2 = next(range) + 320, y2 = next(range) + 240;
        if (line % 7 == 0)
            y2 = y1 + (x2 - x1) / 3; // some shallow ones through the screen
        platform::clear_graphics();
        platform::draw_line(x1, y1, x2, y2);

        std::vector<std::uint8_t> expected(
            static_cast<std::size_t>(platform::FrameWidth * platform::FrameHeight));
        bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
        int u1 = x_major ? x1 : y1, v1 = x_major ? y1 : x1, u2 = x_major ? x2 : y2, v2 = x_major ? y2 : x2;
        if (u1 > u2) {
            std::swap(u1, u2);
            std::swap(v1, v2);
        }
        std::int64_t major = u2 - u1, minor = std::abs(v2 - v1), step = v2 >= v1 ? 1 : -1;
        int count = 0;
        for (std::int64_t k = 0; k <= major; ++k) {
            // The smallest m with m >= (2 * minor * k - major) / (2 * major).
            std::int64_t a = 2 * minor * k - major, b = 2 * major;
            std::int64_t m = major == 0 ? 0 : (a >= 0 ? (a + b - 1) / b : -((-a) / b));
            std::int64_t u = u1 + k, v = v1 + step * m;
            std::int64_t x = x_major ? u : v, y = x_major ? v : u;
            if (x >= 0 && x < platform::FrameWidth && y >= 0 && y < platform::FrameHeight) {
                expected[static_cast<std::size_t>(y * platform::FrameWidth + x)] = 15;
                ++count;
            }
        }
        ASSERT_EQ(lit_pixels(), count) << x1 << "," << y1 << " to " << x2 << "," << y2;
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), platform::Frame.pixels.begin()))
            << x1 << "," << y1 << " to " << x2 << "," << y2;
    }
}

TEST_F(GraphicsDrawingTest, CirclesAreMidpointOutlines)
{
    struct Case {
        unsigned radius;
        Picture picture; // centred on (10, 10)
    };
    const Case cases[] = {
        {0, {"F"}},
        {1, {".F.", "F.F", ".F."}},
        {2, {".FFF.", "F...F", "F...F", "F...F", ".FFF."}},
        {3, {"..FFF..", ".F...F.", "F.....F", "F.....F", "F.....F", ".F...F.", "..FFF.."}},
        {5,
         {"...FFFFF...", "..F.....F..", ".F.......F.", "F.........F", "F.........F", "F.........F",
          "F.........F", "F.........F", ".F.......F.", "..F.....F..", "...FFFFF..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        platform::clear_graphics();
        platform::draw_circle(10, 10, c.radius);
        int r = static_cast<int>(c.radius);
        EXPECT_EQ(frame_picture(10 - r, 10 - r, 2 * r + 1, 2 * r + 1), c.picture);
        // Nothing outside the bounding square.
        EXPECT_EQ(frame_picture(10 - r - 1, 10 - r - 1, 2 * r + 3, 2 * r + 3).front(),
                  std::string(static_cast<std::size_t>(2 * r + 3), '.'));
    }
}

TEST_F(GraphicsDrawingTest, RectanglesAreOutlinesFromAnyPairOfCorners)
{
    const Picture outline{".......", ".FFFFF.", ".F...F.", ".F...F.", ".FFFFF.", "......."};
    const int corners[][4] = {{1, 1, 5, 4}, {5, 4, 1, 1}, {1, 4, 5, 1}, {5, 1, 1, 4}};
    for (const auto& c : corners) {
        platform::clear_graphics();
        platform::set_drawing_colour(2);
        platform::draw_point(3, 2); // inside: the rectangle leaves it alone
        platform::set_drawing_colour(15);
        platform::draw_rectangle(c[0], c[1], c[2], c[3]);
        Picture expected = outline;
        expected[2][3] = '2';
        EXPECT_EQ(frame_picture(0, 0, 7, 6), expected);
    }
    platform::clear_graphics();
    platform::draw_rectangle(2, 2, 2, 2);
    EXPECT_EQ(lit_pixels(), 1);
}

TEST_F(GraphicsDrawingTest, ShapesAreClippedAtEveryEdgeWithoutWrapping)
{
    // A line through the left edge sets only its visible pixels; one column further left
    // would land on the last pixel of the row above if positions wrapped.
    platform::draw_line(-5, 1, 3, 1);
    EXPECT_EQ(frame_picture(0, 0, 5, 3), (Picture{".....", "FFFF.", "....."}));
    EXPECT_EQ(platform::get_pixel(639, 0), 0);
    EXPECT_EQ(lit_pixels(), 4);

    // The visible part of a clipped line is exactly the part of the unclipped line.
    platform::clear_graphics();
    platform::draw_line(-32768, -32768, 32767, 32767);
    EXPECT_EQ(lit_pixels(), 480);
    for (int i = 0; i < 480; ++i)
        ASSERT_EQ(platform::get_pixel(i, i), 15) << i;

    // Circles around the corners keep their visible quarter.
    platform::clear_graphics();
    platform::draw_circle(0, 0, 3);
    EXPECT_EQ(frame_picture(0, 0, 5, 5), (Picture{"...F.", "...F.", "..F..", "FF...", "....."}));
    platform::clear_graphics();
    platform::draw_circle(639, 479, 2);
    EXPECT_EQ(frame_picture(636, 476, 4, 4), (Picture{"....", "..FF", ".F..", ".F.."}));
    EXPECT_EQ(lit_pixels(), 4);

    // Rectangles larger than the screen show their visible sides only.
    platform::clear_graphics();
    platform::draw_rectangle(-10, -10, 700, 500);
    EXPECT_EQ(lit_pixels(), 0);
    platform::draw_rectangle(-10, 5, 700, 500);
    EXPECT_EQ(lit_pixels(), 640);

    // A radius far beyond the screen draws nothing and returns.
    platform::clear_graphics();
    platform::draw_circle(320, 240, 65535);
    EXPECT_EQ(lit_pixels(), 0);
}

TEST_F(GraphicsDrawingTest, ColoursTakeTheLowFourBits)
{
    const std::pair<int, char> colours[] = {{4, '4'}, {20, '4'}, {-1, 'F'}, {0x7FFF, 'F'}, {16, '.'}};
    for (auto [colour, shown] : colours) {
        SCOPED_TRACE(colour);
        platform::clear_graphics();
        platform::set_drawing_colour(colour);
        platform::draw_point(1, 1);
        EXPECT_EQ(frame_picture(1, 1, 1, 1), Picture{std::string(1, shown)});
    }
}

TEST_F(GraphicsDrawingTest, TheBackgroundIsPaletteEntryZeroAndRecoloursAtOnce)
{
    platform::set_drawing_colour(4);
    platform::draw_point(0, 0);
    platform::set_drawing_colour(1);
    platform::draw_point(1, 0);
    platform::set_drawing_colour(0);
    platform::draw_point(2, 0); // drawn in colour 0 over the cleared screen
    EXPECT_EQ(platform::frame_colour(platform::get_pixel(0, 0)), 0xAA0000u);
    EXPECT_EQ(platform::frame_colour(platform::get_pixel(3, 0)), 0x000000u);

    // Setting the background after drawing recolours every pixel of index 0 at once, also
    // those drawn in colour 0, and leaves the drawn colours alone.
    platform::set_background_colour(1);
    EXPECT_EQ(platform::frame_colour(platform::get_pixel(3, 0)), 0x0000AAu);
    EXPECT_EQ(platform::frame_colour(platform::get_pixel(2, 0)), 0x0000AAu);
    EXPECT_EQ(platform::frame_colour(platform::get_pixel(1, 0)), 0x0000AAu);
    EXPECT_EQ(platform::frame_colour(platform::get_pixel(0, 0)), 0xAA0000u);

    // A clear fills with index 0, so the whole screen shows the background; the drawn pixel
    // of colour 1 is gone even though it looked the same.
    platform::clear_graphics();
    EXPECT_EQ(lit_pixels(), 0);
    platform::set_background_colour(14 + 16);
    EXPECT_EQ(platform::frame_colour(0), 0xFFFF55u);
}

TEST_F(GraphicsDrawingTest, PaletteIsTheStandardSixteenColours)
{
    const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                        0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                        0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(platform::frame_colour(static_cast<std::uint8_t>(i)), expected[i]) << i;
}

} // namespace
} // namespace orvan
