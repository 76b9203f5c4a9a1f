#include "frame_picture.h"
#include "runtime/platform/code_page_437.h"
#include "runtime/platform/console.h"
#include "runtime/platform/cp437_font.h"
#include "runtime/platform/graphics_drawing.h"
#include "runtime/platform/graphics_frame.h"
#include "runtime/platform/screen_memory.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace orvan {
namespace {

using testing::frame_picture;
using Picture = std::vector<std::string>;

// The glyph of a code point as the font file writes it: 32 hexadecimal digits.
std::string unifont_bits(char32_t code_point)
{
    std::ifstream hex(ORVAN_UNIFONT_HEX);
    char key[8];
    std::snprintf(key, sizeof key, "%04X:", static_cast<unsigned>(code_point));
    for (std::string line; std::getline(hex, line);)
        if (line.rfind(key, 0) == 0)
            return line.substr(5);
    return {};
}

std::string table_bits(std::uint8_t c)
{
    std::string bits;
    char digits[3];
    for (std::uint8_t row : platform::Cp437Font[c]) {
        std::snprintf(digits, sizeof digits, "%02X", row);
        bits += digits;
    }
    return bits;
}

TEST(Cp437FontTest, GlyphsAreUnifontsThroughUnicode)
{
    struct Case {
        std::uint8_t c;
        char32_t code_point;
    };
    // Letters, a smiley of the control range, shades, box drawing, accented letters, the
    // blank shown for character 0 and the no-break space at 255.
    const Case cases[] = {{'A', 0x41},    {'g', 0x67},    {1, 0x263A},    {0xB0, 0x2591}, {0xC4, 0x2500},
                          {0xC9, 0x2554}, {0x81, 0x00FC}, {0xE1, 0x00DF}, {0xDB, 0x2588}, {0, 0x20},
                          {0xFF, 0x00A0}, {0x7F, 0x2302}, {0x1B, 0x2190}, {0xFB, 0x221A}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        ASSERT_EQ(platform::cp437_to_unicode(c.c), c.code_point);
        EXPECT_EQ(table_bits(c.c), unifont_bits(c.code_point));
    }
    // The source's own bytes for two glyphs, so a font file that changed shape is noticed.
    EXPECT_EQ(table_bits('A'), "0000000018242442427E424242420000");
    EXPECT_EQ(table_bits(0xB0), "88228822882288228822882288228822");
    EXPECT_EQ(table_bits(0xDB), "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
}

class GraphicsTextTest : public testing::RuntimeTest {
  protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        platform::start_graphics();
        platform::set_direct_video(false);
    }
};

TEST_F(GraphicsTextTest, BiosOutputDrawsGlyphsInTheForegroundOverTheBackground)
{
    // Something drawn under the cell is replaced by the cell's background (index 0).
    platform::set_drawing_colour(2);
    platform::draw_line(8, 32, 15, 47);
    platform::goto_xy(2, 3);
    platform::set_attribute(0x1E); // yellow on blue: only the foreground counts here
    platform::write_text("A");
    EXPECT_EQ(frame_picture(8, 32, 8, 16),
              (Picture{"........", "........", "........", "........", "...EE...", "..E..E..", "..E..E..",
                       ".E....E.", ".E....E.", ".EEEEEE.", ".E....E.", ".E....E.", ".E....E.", ".E....E.",
                       "........", "........"}));
    EXPECT_EQ(platform::where_x(), 3);
    EXPECT_EQ(platform::Frame.text[2 * platform::FrameTextColumns + 1], 'A');
    // The text screen memory is untouched: BIOS output on the graphics screen is pixels.
    EXPECT_EQ(platform::TextScreen[static_cast<std::size_t>(platform::cell_offset(2, 3))], ' ');
}

TEST_F(GraphicsTextTest, TheBlinkBitExclusiveOrsTheGlyphIntoTheCell)
{
    platform::set_drawing_colour(5);
    platform::draw_line(0, 4, 7, 4); // through the top of the A's bowl
    platform::goto_xy(1, 1);
    platform::set_attribute(0x8F);
    platform::write_text("A");
    // Row 4 of the A has its two middle pixels: 5 ^ 15 = 10 there, the drawn 5 elsewhere.
    EXPECT_EQ(frame_picture(0, 3, 8, 3), (Picture{"........", "555AA555", "..F..F.."}));
}

TEST_F(GraphicsTextTest, ScrollingMovesTheConsoleRowsAndClearsTheLastOne)
{
    platform::set_attribute(0x0F);
    platform::goto_xy(1, 2);
    platform::write_text("B");
    platform::set_drawing_colour(3);
    platform::draw_point(0, 24 * 16 + 5); // on row 25
    platform::draw_point(0, 450);         // below the console's rows
    platform::goto_xy(1, 25);
    platform::write_line_end();
    EXPECT_EQ(frame_picture(0, 16, 8, 16), (Picture(16, "........")));
    EXPECT_EQ(platform::Frame.text[0], 'B');
    EXPECT_EQ(frame_picture(0, 4, 8, 2), (Picture{".FFFFF..", ".F....F."}));
    EXPECT_EQ(platform::get_pixel(0, 23 * 16 + 5), 3);
    EXPECT_EQ(platform::get_pixel(0, 24 * 16 + 5), 0);
    EXPECT_EQ(platform::get_pixel(0, 450), 3);
    EXPECT_EQ(platform::where_y(), 25);
}

TEST_F(GraphicsTextTest, DirectOutputOnTheGraphicsScreenGoesToTheTextScreenMemory)
{
    platform::set_direct_video(true);
    platform::write_text("Z");
    EXPECT_EQ(testing::lit_pixels(), 0);
    EXPECT_EQ(platform::TextScreen[0], 'Z');
}

} // namespace
} // namespace orvan
