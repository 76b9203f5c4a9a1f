/*
 * Runs graphics statements as command lines through ExecuteCommand and checks what they leave in
 * the shared globals: the frame's pixels, the text screen memory, the console mode and the error
 * flag. Ink and paper are set as plain variables, and the screen switch or the drawing statement
 * carries them into the frame. Order therefore matters: a test that expects pixels must first
 * switch to the graphics screen, and pixel counts cover the whole frame, so earlier drawings add
 * to them until the screen is started again.
 */
#include "frame_picture.h"
#include "runtime/base/error_state.h"
#include "runtime/console/console_state.h"
#include "runtime/console/screen_save.h"
#include "runtime/interp/execute_command.h"
#include "runtime/platform/console.h"
#include "runtime/platform/graphics_frame.h"
#include "runtime/platform/screen_memory.h"
#include "runtime/vars/variable_store.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

namespace orvan {
namespace {

using testing::frame_picture;
using testing::lit_pixels;
using Picture = std::vector<std::string>;

using GraphicsStatementsTest = testing::RuntimeTest;

// ASSERT_EQ returns only from this helper. If the switch fails, the failure is recorded but the
// calling test still runs on.
void enter_graphics()
{
    ExecuteCommand("SCREEN VGAHI");
    ASSERT_EQ(TextModeFlag, 0);
}

TEST_F(GraphicsStatementsTest, ScreenSwitchesThroughThePredefinedNamesAndIgnoresOtherModes)
{
    // These are set before the switch because SCREEN copies them into the frame, as its background
    // and drawing colour.
    PaperColour = 1;
    InkColour = 14;
    ExecuteCommand("SCREEN VGAHI");
    EXPECT_EQ(TextModeFlag, 0);
    EXPECT_EQ(platform::Console.mode, platform::VideoMode::Graphics);
    EXPECT_EQ(platform::Frame.background, 1);
    EXPECT_EQ(platform::Frame.colour, 14);
    EXPECT_EQ(lit_pixels(), 0);

    // Any other number changes nothing.
    ExecuteCommand("LINE 0,0,9,0");
    ExecuteCommand("SCREEN 7");
    EXPECT_EQ(TextModeFlag, 0);
    // Columns 0 to 9 of row 0 make ten pixels; their survival shows that SCREEN 7 did not restart
    // the screen either.
    EXPECT_EQ(lit_pixels(), 10);

    // SCREEN 11 again starts the graphics screen anew.
    ExecuteCommand("SCREEN 11");
    EXPECT_EQ(lit_pixels(), 0);

    ExecuteCommand("SCREEN TEXT");
    EXPECT_EQ(TextModeFlag, 1);
    EXPECT_EQ(platform::Console.mode, platform::VideoMode::Text);
    // Paper 1 in the high four bits and ink 14 in the low four give 0x1E.
    EXPECT_EQ(platform::Console.attribute, 0x1E);

    // SCREEN 3 clears the text screen even when it is already active.
    platform::write_text("left over");
    ExecuteCommand("SCREEN 3");
    // Characters and attributes alternate in the text memory, so the first cell is bytes 0 and 1.
    EXPECT_EQ(platform::TextScreen[0], ' ');
    EXPECT_EQ(platform::TextScreen[1], 0x1E);
    EXPECT_EQ(platform::where_x(), 1);
    EXPECT_FALSE(ErrorFlag);
}

TEST_F(GraphicsStatementsTest, ScreenNumbersKeepTheLowSixteenBits)
{
    ExecuteCommand("SCREEN 65547"); // 65536 + 11
    EXPECT_EQ(TextModeFlag, 0);
    // The line before left graphics mode on, so a flag of 1 here proves that a switch took place.
    ExecuteCommand("SCREEN -65533"); // -65536 + 3
    EXPECT_EQ(TextModeFlag, 1);
}

TEST_F(GraphicsStatementsTest, DrawingStatementsDrawInTheInkColour)
{
    InkColour = 4;
    enter_graphics();
    struct Case {
        const char* line;
        std::vector<std::pair<int, int>> lit;
        std::vector<std::pair<int, int>> unlit;
        // The number of lit pixels in the whole frame, or a negative value to skip that check.
        int count;
    };
    // The rectangle count is two rows of 91 pixels (columns 10 to 100) plus two sides of 39 (rows
    // 11 to 49), 260 in all. For -65531.5, rounding gives -65532, and adding 65536 leaves column
    // 4.
    const Case cases[] = {
        {"LINE 0,0,639,479", {{0, 0}, {320, 240}, {639, 479}}, {{1, 0}, {0, 1}}, 640},
        {"LINE 10,10", {{10, 10}, {5, 5}, {0, 0}}, {{11, 11}}, 11}, // to (0, 0)
        {"RECTANGLE 10,10,100,50",
         {{10, 10}, {100, 50}, {55, 10}, {10, 30}},
         {{55, 30}, {11, 11}},
         2 * 91 + 2 * 39},
        {"CIRCLE 320,240,100",
         {{420, 240}, {220, 240}, {320, 140}, {320, 340}},
         {{320, 240}, {421, 240}},
         -1},
        {"POINT 5,5", {{5, 5}}, {}, 1},
        {"PIXEL 5,5", {{5, 5}}, {}, 1},
        {"point 7 , 8", {{7, 8}}, {}, 1},
        // Coordinates keep the low 16 bits of the rounded value, halves away from zero.
        {"POINT 65541,4.5", {{5, 5}}, {}, 1},
        {"POINT -65531.5,5", {{4, 5}}, {}, 1},
        {"CIRCLE 10,10,65537", {{11, 10}, {10, 9}}, {{10, 10}}, 4}, // radius 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Restarting the screen empties the frame, so each count belongs to one statement alone.
        ExecuteCommand("SCREEN 11");
        ExecuteCommand(c.line);
        for (auto [x, y] : c.lit)
            EXPECT_EQ(platform::get_pixel(x, y), 4) << x << "," << y;
        for (auto [x, y] : c.unlit)
            EXPECT_EQ(platform::get_pixel(x, y), 0) << x << "," << y;
        if (c.count >= 0) {
            EXPECT_EQ(lit_pixels(), c.count);
        }
    }
    EXPECT_FALSE(ErrorFlag);
}

TEST_F(GraphicsStatementsTest, InkAndADrawingOnOneLine)
{
    enter_graphics();
    ExecuteCommand("INK 4 : LINE 0,0,100,100");
    EXPECT_EQ(platform::get_pixel(50, 50), 4);
    EXPECT_EQ(lit_pixels(), 101);
    // INK in graphics mode sets the drawing colour at once; the statements set it from the
    // ink colour again before each drawing.
    ExecuteCommand("INK 20 : PIXEL 200,1");
    // Only the low four bits of the ink count: 20 is 16 + 4, so it draws in colour 4.
    EXPECT_EQ(platform::get_pixel(200, 1), 4);
}

TEST_F(GraphicsStatementsTest, OnTheTextScreenNothingIsDrawn)
{
    // lit_pixels reads the frame whatever screen is active, so it has to start out empty here.
    platform::Frame.pixels.fill(0);
    platform::write_text("keep");
    auto screen = platform::TextScreen;
    for (const char* line :
         {"LINE 0,0,639,479", "RECTANGLE 1,1,5,5", "CIRCLE 9,9,3", "POINT 1,1", "PIXEL 2,2"})
        ExecuteCommand(line);
    EXPECT_EQ(lit_pixels(), 0);
    EXPECT_EQ(platform::TextScreen, screen);
    EXPECT_FALSE(ErrorFlag);
}

TEST_F(GraphicsStatementsTest, ArgumentsNameStoredVariables)
{
    SaveVariable("X", " 1.0000000000E+01");
    SaveVariable("Y", " 2.0000000000E+01");
    enter_graphics();
    ExecuteCommand("LINE X,Y,X+10,Y");
    // X is 10 and Y is 20, so the line covers columns 10 to 20; the picture starts at column 9 to
    // show one dark pixel at either end.
    EXPECT_EQ(frame_picture(9, 20, 13, 1), Picture{".77777777777."});
    EXPECT_EQ(lit_pixels(), 11);
}

TEST_F(GraphicsStatementsTest, WordsAfterTheLastArgumentStayForTheWordLoop)
{
    enter_graphics();
    // The "," after the last argument of LINE stays on its text; after POINT's it is
    // dropped. Either way the words behind it are scanned by the loop.
    ExecuteCommand("LINE 0,0,3,0, PIXEL 9,9");
    ExecuteCommand("POINT 1,5, POINT 2,5");
    ExecuteCommand("RECTANGLE 20,20,22,22, CIRCLE 40,40,1");
    EXPECT_EQ(frame_picture(0, 0, 4, 1), Picture{"7777"});
    EXPECT_EQ(platform::get_pixel(9, 9), 7);
    EXPECT_EQ(frame_picture(0, 5, 4, 1), Picture{".77."});
    EXPECT_EQ(platform::get_pixel(41, 40), 7);
    // The terms are the first line, PIXEL, the two points, the outline of a 3 by 3 square without
    // its centre, and a circle of radius 1.
    EXPECT_EQ(lit_pixels(), 4 + 1 + 2 + 8 + 4);
}

TEST_F(GraphicsStatementsTest, ClsClearsTheGraphicsScreenToThePaperColour)
{
    enter_graphics();
    ExecuteCommand("RECTANGLE 1,1,20,20");
    // Changed only after the screen was entered and drawn on, so the new background and drawing
    // colour must come from ClearScreen.
    PaperColour = 2;
    InkColour = 12;
    ClearScreen();
    EXPECT_EQ(lit_pixels(), 0);
    EXPECT_EQ(platform::frame_colour(platform::get_pixel(5, 5)), 0x00AA00u);
    EXPECT_EQ(platform::Frame.colour, 12);
}

TEST_F(GraphicsStatementsTest, RoundingOutsideThirtyTwoBitsEndsTheProgram)
{
    for (const char* line : {"POINT 3E9,1", "CIRCLE 1,1,-3E9", "SCREEN 1E10", "LINE 0,0,0,5E9"}) {
        SCOPED_TRACE(line);
        // EXPECT_EXIT runs the statement in a child process, so the exit does not stop the test.
        // Values such as 65541 wrap to 16 bits, but 3E9 is above 2147483647 and fails earlier, at
        // the rounding.
        EXPECT_EXIT(ExecuteCommand(line), ::testing::ExitedWithCode(207), "Runtime error 207");
    }
    // Also on the text screen, where the arguments are evaluated but nothing is drawn.
    EXPECT_EXIT(ExecuteCommand("RECTANGLE 0,0,0,-4E9"), ::testing::ExitedWithCode(207), "Runtime error 207");
}

} // namespace
} // namespace orvan
