// Screenshots of whole programs run on the stream display, compared pixel by pixel with
// pictures worked out here from the drawing rules, the palette and the glyphs of the font
// file itself.

#include "runtime/console/console_state.h"
#include "runtime/interp/execute_command.h"
#include "runtime/platform/code_page_437.h"
#include "runtime/platform/console.h"
#include "runtime/platform/screen_image.h"
#include "runtime/platform/screen_memory.h"
#include "runtime/platform/screenshot.h"
#include "runtime/shell/program_startup.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvan {
namespace {

// Indexed by colour number. An attribute byte picks two entries, the low four bits for the
// foreground and the next three for the background: 0x1E is Colours[14] on Colours[1].
constexpr std::uint32_t Colours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                       0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                       0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// A glyph's 16 rows straight from the font file.
std::array<std::uint8_t, 16> source_glyph(std::uint8_t c)
{
    // A miss reads the font file from its start, and a full text picture asks for 80 x 25 = 2000
    // glyphs, nearly all blanks. With the cache each character costs one search.
    static std::map<std::uint8_t, std::array<std::uint8_t, 16>> cache;
    if (auto found = cache.find(c); found != cache.end())
        return found->second;
    char key[8];
    // A line of the font file starts with the character's code in four capital hex digits and a
    // colon, so 'A' looks for "0041:". These five characters are also why the rows begin at
    // position 5.
    std::snprintf(key, sizeof key, "%04X:", static_cast<unsigned>(platform::cp437_to_unicode(c)));
    std::ifstream hex(ORVAN_UNIFONT_HEX);
    // Zero rows are what a character without a line in the file gets, and they are cached like
    // found ones, so it is drawn as a blank.
    std::array<std::uint8_t, 16> rows{};
    for (std::string line; std::getline(hex, line);) {
        if (line.rfind(key, 0) == 0) {
            // Each row is one byte in two hex digits: row 0 stands at positions 5 and 6, row 15 at
            // 35 and 36. The line must therefore hold a glyph 8 pixels wide with all its 32
            // digits.
            for (int i = 0; i < 16; ++i)
                rows[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(
                    std::stoi(line.substr(static_cast<std::size_t>(5 + 2 * i), 2), nullptr, 16));
            break;
        }
    }
    return cache[c] = rows;
}

struct Picture {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    Picture(int w, int h, std::uint32_t fill)
        : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill)
    {
    }
    // Points outside the picture are dropped, as the x check keeps a point past the right edge
    // from landing in the next row of the row-by-row array.
    void set(int x, int y, std::uint32_t colour)
    {
        if (x >= 0 && x < width && y >= 0 && y < height)
            pixels[static_cast<std::size_t>(y * width + x)] = colour;
    }
    // Column and row count from 1, as in GOTOXY, and a cell is 8 x 16 pixels: column 3, row 2
    // starts at pixel 16,16. The background is painted too, so the cell covers whatever was drawn
    // there before. Bit 0x80 is the leftmost pixel.
    void glyph(int column, int row, std::uint8_t c, std::uint32_t foreground, std::uint32_t background)
    {
        auto rows = source_glyph(c);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                set((column - 1) * 8 + x, (row - 1) * 16 + y,
                    (rows[static_cast<std::size_t>(y)] & (0x80 >> x)) ? foreground : background);
    }
};

void expect_same(const platform::PngImage& shot, const Picture& expected)
{
    // The sizes must agree before the loop runs, because it indexes the shot's pixels with the
    // expected width and height. A failed ASSERT leaves this function, not the test that called
    // it.
    ASSERT_EQ(shot.width, expected.width);
    ASSERT_EQ(shot.height, expected.height);
    int wrong = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            auto i = static_cast<std::size_t>(y * expected.width + x);
            // The order of the two conditions matters: wrong goes up for every differing pixel,
            // but only the first five are printed, so a wholly wrong picture does not flood the
            // log.
            if (shot.pixels[i] != expected.pixels[i] && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << shot.pixels[i]
                              << " instead of " << expected.pixels[i];
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Runs the program in a child process, as a program runs: start-up on the stream display
// with the screenshot option, its statements, and the normal end.
platform::PngImage run_program(const std::string& name, const std::function<void()>& program)
{
    std::string path = ::testing::TempDir() + "orvan_screenshot_" + name + ".png";
    // A picture left by an earlier run must not pass for this one's.
    std::remove(path.c_str());
    // The child's start-up, screen and exit leave the test process untouched, so the file is all
    // that comes back. The empty pattern accepts any error output; what counts is exit code 0, and
    // 3 tells that the output could not be redirected.
    EXPECT_EXIT(
        {
            // The program's text output is not what is compared here.
            if (!std::freopen("/dev/null", "w", stdout))
                std::_Exit(3);
            StartOptions options;
            options.display.kind = platform::DisplayKind::Stream;
            options.screenshot = path;
            StartProgram(options);
            program();
            FinishProgram();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    platform::PngImage shot;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns the picture.
    EXPECT_TRUE(platform::read_png(path, shot, error)) << error;
    std::remove(path.c_str());
    return shot;
}

// BIOS-style output at a place, as PRINT after GOTOXY does.
void bios_text(int column, int row, std::uint8_t colour, std::string_view text)
{
    platform::set_direct_video(false);
    platform::goto_xy(column, row);
    platform::set_text_colour(colour);
    platform::write_text(text);
}

void run_lines(std::initializer_list<const char*> lines)
{
    for (const char* line : lines)
        ExecuteCommand(line);
}

TEST(ScreenshotTest, GraphicsProgramWithShapesTextAndABackground)
{
    platform::PngImage shot = run_program("shapes", [] {
        // PAPER stands before SCREEN, so the mode starts with a blue background. POINT -1,5 lies
        // off the screen and must leave no trace, which is why the expected picture has nothing
        // for it.
        run_lines({"PAPER BLUE", "INK WHITE", "SCREEN VGAHI", "INK YELLOW", "RECTANGLE 200,150,100,100",
                   "INK RED", "LINE 479,479,0,0", "INK 10", "LINE 10,470,630,470", "CIRCLE 300,300,2",
                   "INK WHITE", "PIXEL 639,0", "POINT -1,5", "GOTOXY 3,2", "PRINT \"Hi\""});
    });
    // The shapes are set in the order the program draws them, since later ones win where they
    // cross. The red diagonal covers the rectangle's outline at 100,100 and 150,150, the line in
    // colour 10 covers the diagonal at 470,470, and the two letter cells cover it from 16 to 31.
    Picture expected(640, 480, Colours[1]);
    for (int x = 100; x <= 200; ++x) {
        expected.set(x, 100, Colours[14]);
        expected.set(x, 150, Colours[14]);
    }
    for (int y = 100; y <= 150; ++y) {
        expected.set(100, y, Colours[14]);
        expected.set(200, y, Colours[14]);
    }
    for (int i = 0; i < 480; ++i)
        expected.set(i, i, Colours[4]);
    for (int x = 10; x <= 630; ++x)
        expected.set(x, 470, Colours[10]);
    // The ring of radius 2 has twelve pixels: three on each side, without the four corners at
    // distance 2,2. The first offset gives pixel 299,298.
    for (auto [dx, dy] : {std::pair{-1, -2},
                          {0, -2},
                          {1, -2},
                          {-1, 2},
                          {0, 2},
                          {1, 2},
                          {-2, -1},
                          {-2, 0},
                          {-2, 1},
                          {2, -1},
                          {2, 0},
                          {2, 1}})
        expected.set(300 + dx, 300 + dy, Colours[10]);
    expected.set(639, 0, Colours[15]);
    expected.glyph(3, 2, 'H', Colours[15], Colours[1]);
    expected.glyph(4, 2, 'i', Colours[15], Colours[1]);
    expect_same(shot, expected);
}

TEST(ScreenshotTest, ThePaperColourRecoloursWhatWasDrawnInColourZero)
{
    platform::PngImage shot = run_program("paper", [] {
        // PAPER comes after the rectangle, so the new background has to reach a screen that is
        // already drawn on. INK BLACK then draws in colour 0 itself.
        run_lines({"SCREEN VGAHI", "INK 11", "RECTANGLE 1,1,5,5", "PAPER GREEN", "INK BLACK",
                   "LINE 0,10,639,10", "CIRCLE 3,3,1"});
    });
    // The line and the circle were drawn in colour 0, so they show the background like the
    // rest; only the rectangle shows its own colour. The circle's pixels were the rectangle's
    // inside, so nothing of it shows either.
    Picture expected(640, 480, Colours[2]);
    for (int i = 1; i <= 5; ++i) {
        expected.set(i, 1, Colours[11]);
        expected.set(i, 5, Colours[11]);
        expected.set(1, i, Colours[11]);
        expected.set(5, i, Colours[11]);
    }
    expect_same(shot, expected);
}

TEST(ScreenshotTest, TextProgramClearedInItsColours)
{
    platform::PngImage shot = run_program("cls", [] {
        run_lines({"PAPER BLUE", "INK YELLOW", "CLS", "PRINT \"A\""});
    });
    // A text screen of 80 x 25 cells of 8 x 16 pixels is 640 x 400, less high than the 480 lines
    // of the graphics tests.
    Picture expected(640, 400, Colours[1]);
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            expected.glyph(column, row, column == 1 && row == 1 ? 'A' : ' ', Colours[14], Colours[1]);
    expect_same(shot, expected);
}

TEST(ScreenshotTest, TextScreenWithColoursBlinkAndTheFont)
{
    platform::PngImage shot = run_program("text", [] {
        platform::set_attribute(0x1E);
        platform::write_text("A");
        platform::set_attribute(0x4F);
        platform::write_char(0xC9);
        platform::goto_xy(79, 25);     // the last cell would scroll the screen
        platform::set_attribute(0xAC); // blinking light red on green: shown in its on phase
        platform::write_char(0x03);
    });
    // Cells the program does not write stay blank in colour 7 on 0; the banner is not on the
    // screen when the statements start.
    Picture expected(640, 400, Colours[0]);
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            expected.glyph(column, row, ' ', Colours[7], Colours[0]);
    expected.glyph(1, 1, 'A', Colours[14], Colours[1]);
    expected.glyph(2, 1, 0xC9, Colours[15], Colours[4]);
    // 0xAC is the blink bit 0x80, background 2 and foreground 12. Taking the whole upper half as
    // the background would give colour 10 instead.
    expected.glyph(79, 25, 0x03, Colours[12], Colours[2]);
    expect_same(shot, expected);
}

TEST(ScreenshotTest, EndBringsBackTheStartScreenBeforeTheShot)
{
    // The start-up screen holds the banner; END restores it, leaving graphics, so that is
    // what the final screenshot shows.
    platform::PngImage shot = run_program("end", [] {
        ExecuteCommand("SCREEN 11");
        ExecuteCommand("LINE 0,0,639,479");
        ExecuteCommand("END");
    });
    Picture expected(640, 400, Colours[0]);
    // Each pair is a start column and the colour that holds from there to the next start. The "M"
    // of column 1 has colour 11, columns 2 to 10 have colour 6, and the "O" in column 11 has
    // colour 10. The title ends at column 33.
    const std::pair<int, std::uint8_t> pieces[] = {{1, 11}, {2, 6},   {11, 10}, {12, 14},
                                                   {17, 5}, {18, 14}, {23, 15}, {31, 7}};
    const std::string title = "Made with Orvan Basic Version 1.0";
    std::uint8_t colour = 7;
    for (int column = 1; column <= 80; ++column) {
        for (auto [start, piece_colour] : pieces)
            if (column == start)
                colour = piece_colour;
        char c = column <= static_cast<int>(title.size()) ? title[static_cast<std::size_t>(column - 1)] : ' ';
        expected.glyph(column, 1, static_cast<std::uint8_t>(c), Colours[column <= 33 ? colour : 7],
                       Colours[0]);
    }
    for (int row = 2; row <= 25; ++row) {
        std::string text;
        // Rows 3 to 5 show entries 0 to 2 of BannerNotices. The full stop on row 4 is on the
        // screen but not in the entry, so it is added here.
        if (row >= 3 && row <= 5)
            text = BannerNotices[static_cast<std::size_t>(row - 3)];
        if (row == 4)
            text += ".";
        for (int column = 1; column <= 80; ++column) {
            char c =
                column <= static_cast<int>(text.size()) ? text[static_cast<std::size_t>(column - 1)] : ' ';
            expected.glyph(column, row, static_cast<std::uint8_t>(c), Colours[7], Colours[0]);
        }
    }
    expect_same(shot, expected);
}

// A lost screenshot is a failure: the normal end and END exit with 1 instead of 0, after the
// message.
TEST(ScreenshotTest, AFileThatCannotBeWrittenIsReportedAndEndsWithOne)
{
    struct Case {
        const char* name;
        void (*end)();
    };
    // FinishProgram hands its exit code back and the caller must pass it on, while END has to exit
    // by itself. If END returned, the block would go on to its _Exit(0) and the case would fail.
    const Case cases[] = {
        {"after the last statement", [] { std::_Exit(FinishProgram()); }},
        {"through END", [] { ExecuteCommand("END"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                StartOptions options;
                options.display.kind = platform::DisplayKind::Stream;
                options.screenshot = "/nonexistent-folder/shot.png";
                StartProgram(options);
                c.end();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(1),
            "orvan: cannot write the screenshot /nonexistent-folder/shot.png: ");
    }
}

using ClipboardTextTest = testing::RuntimeTest;

TEST_F(ClipboardTextTest, TheScreenAsUnicodeTextForTheClipboard)
{
    platform::write_text("Caf\x82 ");
    platform::write_char(0xC9);
    platform::write_char(0xCD);
    platform::goto_xy(1, 3);
    platform::write_text("x  ");
    // Trailing blanks of a row are dropped, the empty row 2 stays as a bare line end, and the rows
    // below the last one with text are left out. Bytes 0x82, 0xC9 and 0xCD come out as their
    // Unicode characters.
    EXPECT_EQ(platform::screen_text_unicode(), "Caf\u00e9 \u2554\u2550\n\nx\n");

    ExecuteCommand("SCREEN 11");
    bios_text(2, 2, 15, "\xB0!");
    // Text written in graphics mode is found too. Row 1 is empty and the blank before column 2 is
    // kept, since only blanks at the end of a row go.
    EXPECT_EQ(platform::screen_text_unicode(), "\n \u2591!\n");
    // Entering the mode again clears the screen, and its text must go with it: the result is an
    // empty string, without a line end.
    ExecuteCommand("SCREEN 11");
    EXPECT_EQ(platform::screen_text_unicode(), "");
}

} // namespace
} // namespace orvan
