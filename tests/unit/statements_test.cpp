// LET, DIM, IF and the end of the program, through ExecuteCommand.

#include "runtime/base/error_state.h"
#include "runtime/base/program_exit.h"
#include "runtime/console/screen_save.h"
#include "runtime/eval/random_generator.h"
#include "runtime/interp/execute_command.h"
#include "runtime/interp/scanner.h"
#include "runtime/platform/console.h"
#include "runtime/platform/keyboard.h"
#include "runtime/platform/screen_memory.h"
#include "runtime/shell/program_startup.h"
#include "runtime/vars/variable_store.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <sys/wait.h>

namespace orvan {
namespace {

using StatementsTest = testing::RuntimeTest;

std::string value_of(std::string_view name)
{
    return std::string(LoadVariable(name).view());
}

TEST_F(StatementsTest, LetStoresNumbersInTheStoredFormAndStringsAsText)
{
    struct Case {
        std::string_view line;
        std::string_view name;
        std::string_view value;
    };
    const Case cases[] = {
        {"LET TELLER = 1", "TELLER", " 1.0000000000E+00"},
        {"LET TELLER = TELLER+1", "TELLER", " 2.0000000000E+00"},
        {"let teller = teller + 1", "TELLER", " 3.0000000000E+00"},
        {"LET NEG = -2.5", "NEG", "-2.5000000000E+00"},
        {"LET A$ = \"HELLO\"", "A$", "HELLO"},
        {"LET A$ = \"hello\"", "A$", "hello"}, // the case inside quotes stays
        {"LET B$ = A$", "B$", "hello"},
        {"LET N[2] = 7", "N[2]", " 7.0000000000E+00"},
        {"LET N[1+1] = 8", "N[2]", " 8.0000000000E+00"},
        {"LET N [TELLER] = 9", "N[3]", " 9.0000000000E+00"},
        {"LET X = EVAL \"1+2\"", "X", " 3.0000000000E+00"},
        // EVAL evaluates without substitution: TELLER is no number to the evaluator.
        {"LET Y = 5", "Y", " 5.0000000000E+00"},
        {"LET Y = EVAL 1+2", "Y", " 5.0000000000E+00"}, // no quote: nothing is stored
        {"LET R = RANDOM", "R", "1"},
        // The kind follows the target's name, not the expression.
        {"LET S$ = 5", "S$", "5"},
    };
    for (const Case& c : cases) {
        ExecuteCommand(ShortText(c.line));
        EXPECT_EQ(value_of(c.name), c.value) << c.line;
    }
    EXPECT_FALSE(ErrorFlag);
}

// LET uses the words of the prepared line without upper-casing them again: joined words of a
// prepared line must already be upper-case outside quotes, unpaired quotes included.
TEST_F(StatementsTest, WordsOfAPreparedLineAreUpperCaseOutsideQuotes)
{
    std::mt19937 random(7);
    constexpr std::string_view Pieces[] = {"a", "B",  "\"", " ", "  ", ",", ";",
                                           "=", "x$", "[",  "]", ":",  "<"};
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        for (int i = std::uniform_int_distribution<int>(0, 30)(random); i > 0; --i)
            line += Pieces[std::uniform_int_distribution<std::size_t>(0, std::size(Pieces) - 1)(random)];
        CurrentLine = PrepareLine(ShortText(line));
        ScanPos = 1;
        (void)GetWord();
        ShortText joined = JoinRemainingWords();
        ASSERT_EQ(UpperOutsideQuotes(joined).view(), joined.view()) << line;
    }
    // B$ was never assigned: its name stays, and a text with a "$" but no string function
    // loses only its quotes.
    ExecuteCommand("let a$ = \"Hello\" + b$");
    EXPECT_EQ(value_of("A$"), "Hello+B$");
}

TEST_F(StatementsTest, LetWithoutEqualsStoresNothingAndEndsTheLine)
{
    ExecuteCommand("LET X 5 : LET Y = 1");
    EXPECT_TRUE(ErrorFlag);
    EXPECT_EQ(ErrorMessage.view(), "= expected.");
    EXPECT_EQ(FindVariable("X"), -1);
    EXPECT_EQ(FindVariable("Y"), -1);
}

TEST_F(StatementsTest, LetRandomAdvancesTheGenerator)
{
    RandomSeed = 0;
    ExecuteCommand("LET R = RANDOM");
    EXPECT_EQ(RandomSeed, 1u);
}

TEST_F(StatementsTest, LetInkeyWaitsForAKeyAndEndsTheLine)
{
    // The word loop's poll takes the first key; INKEY$ waits for the next one.
    platform::push_keys("pq");
    ExecuteCommand("LET K$ = INKEY$");
    EXPECT_EQ(value_of("K$"), "q");
    EXPECT_EQ(value_of("INKEY$"), "p");
    // An extended key gives the character 0 and leaves its scan code for the next poll.
    platform::push_key('z');
    platform::push_extended_key(72);
    ExecuteCommand("LET K$ = INKEY$");
    EXPECT_EQ(value_of("K$"), std::string(1, '\0'));
    EXPECT_TRUE(platform::key_waiting());
    EXPECT_EQ(platform::read_key(), 72);
}

TEST_F(StatementsTest, DimCreatesElementsFromItsBracketedSize)
{
    ExecuteCommand("DIM QUIT[23]");
    EXPECT_EQ(value_of("QUIT[23]"), "0");
    ExecuteCommand("DIM A$[2] : DIM B [ 1+2 ]");
    EXPECT_NE(FindVariable("A$[2]"), -1);
    EXPECT_EQ(FindVariable("A$[3]"), -1);
    EXPECT_NE(FindVariable("B[3]"), -1);
    EXPECT_FALSE(ErrorFlag);
    ExecuteCommand("DIM C");
    EXPECT_EQ(ErrorMessage.view(), "[ expected.");
}

TEST_F(StatementsTest, IfRunsTheThenOrTheElsePart)
{
    // Names that no literal below holds: substitution reaches into literals too.
    SaveVariable("P9", " 1.0000000000E+00");
    SaveVariable("Q9", " 3.0000000000E+00");
    SaveVariable("S9$", "X");
    struct Case {
        std::string_view line;
        std::string_view output;
    };
    const Case cases[] = {
        {"IF P9 = 1 THEN PRINT \"ONE\" ELSE PRINT \"OTHER\"", "ONE \n"},
        {"IF P9 = 2 THEN PRINT \"ONE\" ELSE PRINT \"OTHER\"", "OTHER \n"},
        {"IF P9 >= 1 THEN PRINT 1", "      1 \n"},
        {"IF P9 <= 0 THEN PRINT 1", ""},
        {"IF P9 <> 1 THEN PRINT 1 ELSE PRINT 2", "      2 \n"},
        {"IF Q9 > P9 THEN PRINT 3", "      3 \n"},
        {"IF Q9 < P9 THEN PRINT 3", ""},
        {"IF P9 THEN PRINT 1 ELSE PRINT 2", ""}, // no comparison: neither part
        {"IF S9$ = \"X\" THEN PRINT \"SAME\"", "SAME \n"},
        {"IF S9$ < \"XY\" THEN PRINT \"SHORTER\"", "SHORTER \n"}, // a beginning is smaller
        {"IF \"B\" > \"ABC\" THEN PRINT \"LATER\"", "LATER \n"},
        {"IF CHR$(200) > \"Z\" THEN PRINT \"HIGH\"", "HIGH \n"}, // codes as unsigned
        // The ELSE belongs to the outermost IF.
        {"IF P9=1 THEN IF Q9=2 THEN PRINT 1 ELSE PRINT 2", ""},
        {"IF P9=2 THEN IF Q9=3 THEN PRINT 1 ELSE PRINT 2", "      2 \n"},
        {"IF P9=1 THEN IF Q9=3 THEN PRINT 1 ELSE PRINT 2", "      1 \n"},
        // The nested LET fails after taking 5; the outer call goes on with PRINT 7.
        {"IF 1 = 1 THEN LET X 5 : PRINT 7", "      7 \n"},
    };
    for (const Case& c : cases) {
        display.output.clear();
        ExecuteCommand(ShortText(c.line));
        EXPECT_EQ(display.output, c.output) << c.line;
    }
}

TEST_F(StatementsTest, IfWithoutThenRecordsTheErrorAndRunsNothing)
{
    ExecuteCommand("IF A = 1 PRINT 1");
    EXPECT_TRUE(ErrorFlag);
    EXPECT_EQ(ErrorMessage.view(), "THEN expected in IF construction");
    EXPECT_EQ(display.output, "");
}

// Checks, as the program ends, that the screen and cursor saved at start-up are back.
void report_restored_screen()
{
    bool same = platform::TextScreen == ScreenCopy && platform::where_x() == SavedCursorX &&
                platform::where_y() == SavedCursorY && platform::Console.mode == platform::VideoMode::Text;
    std::fputs(same ? "screen restored\n" : "screen not restored\n", stderr);
}

TEST(ProgramEnd, EndRestoresTheSavedScreenAndExitsWithZero)
{
    EXPECT_EXIT(
        {
            StartProgram(testing::StreamStart());
            platform::goto_xy(5, 5);
            platform::write_text("changed");
            AddExitHandler(report_restored_screen);
            ExecuteCommand("FOO END PRINT 3");
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "^screen restored\n$");
}

TEST(SampleProgram, PrintsItsTwoNumbersInStreamModeAndExitsWithZero)
{
    std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u ORVAN_DISPLAY ") +
                          ORVAN_SAMPLE_PATH + " </dev/null";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, child)) > 0;)
        output.append(buffer, n);
    int status = pclose(child);
    EXPECT_EQ(output, "      1 \n      2 \n");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace orvan
