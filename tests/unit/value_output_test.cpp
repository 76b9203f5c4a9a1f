#include "runtime/interp/value_output.h"

#include "runtime/console/console_state.h"
#include "runtime/interp/execute_command.h"
#include "runtime/platform/console.h"
#include "runtime/vars/variable_store.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace orvan {
namespace {

using ValueOutputTest = testing::RuntimeTest;

TEST(NumberLayout, WholeNumbersInSevenColumnsOthersWithFiveDecimals)
{
    struct Case {
        Real value;
        std::string_view text;
    };
    const Case cases[] = {
        {1, "      1"},
        {-2, "     -2"},
        {0, "      0"},
        {7.0, "      7"},
        {123456, " 123456"},
        {1234567, "1234567"},   // fills the field
        {-1234567, "-1234567"}, // longer than the field: written in full
        {2147483647, "2147483647"},
        {-2147483647.0 - 1, "-2147483648"},
        {1.5, "1.50000"},
        {-1.5, "-1.50000"},
        {7.25, "7.25000"},
        {654.75, "654.75000"},
        {0.333333333, "0.33333"}, // 1/3 as the evaluator writes it
        {0.666666667, "0.66667"}, // 2/3
        {0.000004, "0.00000"},
        {-0.000004, "-0.00000"}, // the sign stays when every digit is 0
        {0.000005, "0.00001"},   // a half as written rounds away from zero
        {-0.000005, "-0.00001"},
        {1.000005, "1.00001"},
        {0.0000000001, "0.00000"},
        {9.999999, "10.00000"}, // the carry lengthens the digits
        {99999.999995, "100000.00000"},
        {12345.678901234, "12345.67890"},       // 11 significant digits
        {1234567890.123, "1234567890.10000"},   // later positions print as 0
        {-1234567890.987, "-1234567891.00000"}, // the 12th digit rounds the 11th
        {0.1, "0.10000"},
        {100.5, "100.50000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberLayout(c.value).view(), c.text) << c.value;
}

TEST(NumberLayout, AValueBeyondTheIntegerRangeIsRuntimeError207)
{
    EXPECT_EXIT((void)NumberLayout(1e20), ::testing::ExitedWithCode(207), "Runtime error 207");
}

TEST_F(ValueOutputTest, PrintWritesItemsAndEndsTheLine)
{
    SaveVariable("A$", "abc");
    SaveVariable("TELLER", " 1.0000000000E+00");
    struct Case {
        std::string_view line;
        std::string_view output;
    };
    const Case cases[] = {
        {"PRINT TELLER", "      1 \n"},
        {"print \"ABC\"", "ABC \n"},
        {"PRINT A$", "abc \n"},
        {"PRINT", "\n"},
        {"PRINT ;5", "\n"}, // an empty first item: the rest is not printed
        {"PRINT \"A\";", "A \n"},
        {"PRINT 1;2;3;4;5;6", "      1       2       3       4       5 \n"},
        {"PRINT 1;;2", "      1       2 \n"}, // empty later items are skipped
        {"PRINT \"X=\";TELLER", "X=       1 \n"},
        {"PRINT \"a,b\"", "a , b \n"}, // the line's preparation spaces a quoted comma
        {"PRINT 1.5 ; -2", "1.50000      -2 \n"},
    };
    for (const Case& c : cases) {
        display.output.clear();
        ExecuteCommand(ShortText(c.line));
        EXPECT_EQ(display.output, c.output) << c.line;
    }
}

TEST_F(ValueOutputTest, AStringItemIsWrittenWhereItsEvaluationLeftTheCursor)
{
    // The message of the string function comes first and ends its line; the (empty) value and
    // its blank follow on the next row, and the number after it goes where they ended.
    ExecuteCommand("PRINT 5; LEFT$(\"A\"); 6");
    EXPECT_EQ(display.output, "      5 Error: \",\" -expected in string expression.\n       6 \n");
    EXPECT_EQ(CursorY, 3);
}

TEST_F(ValueOutputTest, PrintSwitchesToTheBiosSetsTheInkAndRecordsTheCursor)
{
    InkColour = 14;
    platform::set_text_colour(14 + 128); // INK YELLOW+FLASHING leaves the blink on
    ExecuteCommand("PRINT \"AB\"; 7");
    EXPECT_FALSE(platform::Console.direct_video);
    EXPECT_EQ(platform::Console.attribute & 0x8F, 14); // printed items do not blink
    EXPECT_EQ(CursorX, 1);
    EXPECT_EQ(CursorY, 2);

    // A string item is written at the cursor, a number where the item began.
    platform::goto_xy(10, 5);
    CursorX = 10;
    CursorY = 5;
    PrintValue(ShortText("\"XY\""));
    EXPECT_EQ(CursorX, 13);
    EXPECT_EQ(CursorY, 5);
    platform::goto_xy(1, 20);
    PrintValue(ShortText("42"));
    EXPECT_EQ(platform::where_x(), 21);
    EXPECT_EQ(platform::where_y(), 5);
    EXPECT_EQ(CursorX, 21);
}

} // namespace
} // namespace orvan
