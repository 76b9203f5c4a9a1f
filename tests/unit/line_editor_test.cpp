#include "fake_clock.h"
#include "runtime/console/console_state.h"
#include "runtime/console/line_editor.h"
#include "runtime/platform/console.h"
#include "runtime/platform/graphics_frame.h"
#include "runtime/platform/keyboard.h"
#include "runtime/platform/screen_memory.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvan {
namespace {

using platform::TextScreen;

// Extended keys as the keyboard queue holds them: the code 0, then the scan code.
const std::string Left("\0K", 2);
const std::string Right("\0M", 2);
const std::string Home("\0G", 2);
const std::string End("\0O", 2);
const std::string Delete("\0S", 2);
const std::string Up("\0H", 2);

class LineEditorTest : public testing::FakeClockRuntimeTest {
  protected:
    std::string edit(const std::string& keys, int column, int row, int width, std::string start = "")
    {
        platform::push_keys(keys);
        ShortText text(start);
        EditLine(column, row, text, width);
        return std::string(text.view());
    }
};

// The characters of a row from a column on; 177 shows as '#'.
std::string row_text(int row, int column, int count)
{
    std::string shown;
    for (int x = column; x < column + count; ++x) {
        auto c = static_cast<char>(TextScreen[static_cast<std::size_t>(platform::cell_offset(x, row))]);
        shown.push_back(c == static_cast<char>(BlinkBlock) ? '#' : c);
    }
    return shown;
}

TEST_F(LineEditorTest, KeysEditTheTextAndTheField)
{
    struct Case {
        std::string name;
        std::string keys;
        int width;
        std::string result;
        std::string shown; // the field's cells after the last drawing
    };
    const Case cases[] = {
        {"typing", "ABC\r", 6, "ABC", "ABC   "},
        {"blanks only", "   \r", 6, "", "      "},
        {"inner blanks stay", "A  B \r", 6, "A  B", "A  B  "},
        {"home inserts in front", "AB" + Home + "X\r", 6, "XAB", "XAB   "},
        {"left then backspace", "AB" + Left + "\b\r", 6, "B", "B     "},
        {"home then delete", "AB" + Home + Delete + "\r", 6, "B", "B     "},
        {"escape keeps the text", "AB\x1b", 6, "AB", "AB    "},
        {"backspace on the first cell", "\b\bAB\r", 6, "AB", "AB    "},
        {"right stops at the last cell", Right + Right + Right + Right + "X\r", 3, "  X", "  X"},
        {"left stops at the first cell", Left + "X" + Left + Left + "Y\r", 6, "YX", "YX    "},
        {"end after the last character", "AB" + Home + End + "C\r", 6, "ABC", "ABC   "},
        {"end on a blank field", End + "Z\r", 6, "Z", "Z     "},
        // The last cell takes every insertion; what stood there moves out of sight but stays.
        {"insert at the last cell", "ABCD\r", 3, "ABDC", "ABD"},
        {"delete brings the hidden character back", "ABCD" + Delete + "\r", 3, "ABC", "ABC"},
        {"backspace brings it back too", "ABCD\b\r", 3, "ADC", "ADC"},
        // End on a full field goes one cell beyond it; typing there extends the hidden part.
        {"end beyond the field", "ABC" + End + "X\r", 3, "ABCX", "ABC"},
        {"control characters are inserted",
         "A\x01"
         "B\r",
         6,
         "A\x01"
         "B",
         "A\x01"
         "B   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(edit(c.keys, 5, 10, c.width), c.result);
        EXPECT_EQ(row_text(10, 5, c.width), c.shown);
        EXPECT_EQ(platform::where_y(), 10);
        platform::clear_screen();
    }
}

TEST_F(LineEditorTest, OtherExtendedKeysWriteTheirScanCodeAtTheTopLeft)
{
    EXPECT_EQ(edit("A" + Up + "B\r", 5, 10, 6), "AB");
    EXPECT_EQ(row_text(1, 1, 2), "H ");
    EXPECT_EQ(row_text(10, 5, 6), "AB    ");
    // F1 is scan code 59, the character ';'.
    EXPECT_EQ(edit(std::string("\0;", 2) + "\r", 5, 10, 6), "");
    EXPECT_EQ(row_text(1, 1, 1), ";");
}

TEST_F(LineEditorTest, TheTextNeverPassesTwoHundredFiftyFiveCharacters)
{
    std::string result = edit(std::string(300, 'A') + "\r", 1, 3, 10);
    EXPECT_EQ(result, std::string(255, 'A'));
    // A start text is edited from its end.
    EXPECT_EQ(edit("C\r", 1, 3, 10, "AB"), "ABC");
}

TEST_F(LineEditorTest, TheCursorBlinksInThirtySevenAndFortySevenMilliseconds)
{
    struct Phase {
        int ms;
        int cursor_x;
        std::string row; // columns 5 to 12; '#' is the block
    };
    std::vector<Phase> seen;
    // One key typed in each blink round.
    const std::vector<std::string> keys = {"A", "B", Left, "\r"};
    testing::FakeClock::on_sleep = [&](int ms) {
        seen.push_back({ms, platform::where_x(), row_text(3, 5, 8)});
        if (ms == BlinkHiddenMs && seen.size() / 2 <= keys.size())
            platform::push_keys(keys[seen.size() / 2 - 1]);
    };
    EXPECT_EQ(edit("", 5, 3, 8), "AB");
    const std::vector<Phase> expected = {
        {37, 5, "#       "}, {47, 5, "        "}, // before A
        {37, 6, "A#      "}, {47, 6, "A       "}, // before B
        {37, 7, "AB#     "}, {47, 7, "AB      "}, // before Left
        {37, 6, "A#      "}, {47, 6, "AB      "}, // before Enter: the block covers B
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].ms, expected[i].ms);
        EXPECT_EQ(seen[i].cursor_x, expected[i].cursor_x);
        EXPECT_EQ(seen[i].row, expected[i].row);
    }
}

TEST_F(LineEditorTest, ItBlinksUntilAKeyArrives)
{
    int rounds = 0;
    testing::FakeClock::on_sleep = [&](int ms) {
        if (ms == BlinkHiddenMs && ++rounds == 5)
            platform::push_keys("Q\r");
    };
    EXPECT_EQ(edit("", 1, 1, 10), "Q");
    EXPECT_EQ(testing::FakeClock::waited, 5 * (BlinkShownMs + BlinkHiddenMs));
}

// Keys that are waiting already are all taken before the cursor blinks again: a paste of a
// long line appears at once.
TEST_F(LineEditorTest, WaitingKeysAreTakenWithoutBlinking)
{
    std::string pasted(200, 'p');
    EXPECT_EQ(edit(pasted + "\r", 1, 3, 79), pasted);
    EXPECT_EQ(testing::FakeClock::waited, 0);
    EXPECT_EQ(row_text(3, 1, 79), std::string(79, 'p'));
}

TEST_F(LineEditorTest, NothingIsDrawnBeyondColumnEighty)
{
    // The field of INPUT at column 1 of the last row reaches column 79; End on a full field
    // puts the block into column 80.
    platform::goto_xy(1, 24);
    platform::write_text("KEEP");
    std::string row_at_80;
    testing::FakeClock::on_sleep = [&](int ms) {
        if (ms == BlinkShownMs) {
            row_at_80 = row_text(25, 79, 2);
            platform::push_keys("\r");
        }
    };
    std::string full(79, 'x');
    EXPECT_EQ(edit(full + End, 1, 25, 79), full);
    EXPECT_EQ(row_at_80, "x#");
    EXPECT_EQ(row_text(24, 1, 4), "KEEP"); // nothing scrolled
    EXPECT_EQ(row_text(25, 1, 79), full);
    EXPECT_EQ(platform::where_y(), 25);
}

TEST_F(LineEditorTest, ControlCharactersShowAsGlyphs)
{
    // A line feed or a bell drawn through the console's output would move the field down and
    // scroll the screen from the last row, or ring at every blink.
    platform::goto_xy(1, 24);
    platform::write_text("KEEP");
    EXPECT_EQ(edit("A\n\aB\r", 1, 25, 10), "A\n\aB");
    EXPECT_EQ(row_text(25, 1, 5), "A\n\aB ");
    EXPECT_EQ(row_text(24, 1, 4), "KEEP");
    EXPECT_EQ(platform::where_y(), 25);
}

// On the graphics screen the field goes through the BIOS output into the frame; the text
// screen memory stays as it was.
TEST_F(LineEditorTest, OnTheGraphicsScreenTheFieldIsDrawnIntoTheFrame)
{
    platform::start_graphics();
    platform::set_direct_video(false);
    auto frame_text = [](int column, int row, int count) {
        std::string shown;
        for (int x = column; x < column + count; ++x) {
            auto c = static_cast<char>(
                platform::Frame
                    .text[static_cast<std::size_t>((row - 1) * platform::FrameTextColumns + (x - 1))]);
            shown.push_back(c == static_cast<char>(BlinkBlock) ? '#' : c);
        }
        return shown;
    };
    std::string at_80;
    testing::FakeClock::on_sleep = [&](int ms) {
        if (ms == BlinkShownMs) {
            at_80 = frame_text(79, 25, 2);
            platform::push_keys("\r");
        }
    };
    platform::goto_xy(1, 24);
    platform::write_text("KEEP");
    auto screen_before = TextScreen;
    std::string full(79, 'g');
    EXPECT_EQ(edit(full + End, 1, 25, 79), full);
    EXPECT_EQ(at_80, "g#");
    EXPECT_EQ(frame_text(1, 25, 79), full);
    EXPECT_EQ(frame_text(1, 24, 4), "KEEP"); // nothing scrolled
    EXPECT_EQ(TextScreen, screen_before);
}

TEST_F(LineEditorTest, AFieldWithoutCellsStillCollectsTheTyping)
{
    for (int width : {0, -3}) {
        SCOPED_TRACE(width);
        platform::clear_screen();
        std::string before = row_text(12, 1, 80);
        EXPECT_EQ(edit("AB\bC" + Left + Up + " D\r", 80, 12, width), "AC D");
        EXPECT_EQ(row_text(12, 1, 80), before);
        EXPECT_EQ(row_text(1, 1, 1), " ");
        EXPECT_EQ(edit(std::string(300, 'z') + "\x1b", 80, 12, width), std::string(255, 'z'));
    }
}

TEST_F(LineEditorTest, TheFieldUsesPaperAndInkAndStaysOffTheStream)
{
    PaperColour = 1;
    InkColour = 14;
    EXPECT_EQ(edit("Hi\r", 10, 4, 5), "Hi");
    for (int x = 10; x < 15; ++x)
        EXPECT_EQ(TextScreen[static_cast<std::size_t>(platform::cell_offset(x, 4) + 1)], 0x1E) << x;
    EXPECT_EQ(display.output, "");
    EXPECT_EQ(platform::Console.attribute, 0x1E);
}

} // namespace
} // namespace orvan
