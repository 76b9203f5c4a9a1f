// The error window: what it draws into the screen memory, the screen file it saves and reads
// back, the reports of the evaluator's scanners and the bracket check.

#include "runtime/base/error_reports.h"
#include "runtime/base/error_state.h"
#include "runtime/console/error_window.h"
#include "runtime/eval/evaluate.h"
#include "runtime/eval/expression_check.h"
#include "runtime/platform/console.h"
#include "runtime/platform/display.h"
#include "runtime/platform/keyboard.h"
#include "runtime/platform/screen_memory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace orvan {
namespace {

using Screen = std::array<std::uint8_t, platform::ScreenBytes>;

// Takes a copy of the screen memory whenever the window is shown and waits for its key.
class SnapshotDisplay final : public platform::Display {
  public:
    [[nodiscard]] platform::DisplayKind kind() const override { return platform::DisplayKind::Stream; }
    void text_output(std::string_view bytes) override { echoed.append(bytes); }
    // Copies the screen before it runs the hook, so a test can find the drawn window in shots and
    // still use the hook to disturb the saved file. At this point the window has saved the screen
    // but not yet read it back.
    void present() override
    {
        shots.push_back(platform::TextScreen);
        if (on_present)
            on_present();
    }

    std::vector<Screen> shots;
    // Collects whatever reaches the text stream. The fixture turns echo on, so an empty string
    // here shows that the drawing went to the screen memory alone.
    std::string echoed;
    // A plain function pointer, so only lambdas without captures fit. Null means that present does
    // nothing beyond taking the copy.
    void (*on_present)() = nullptr;
};

// Reads count characters from a one-based column and row, the same numbering goto_xy uses. Each
// step goes through cell_offset, which lands on a character byte, so the attribute bytes between
// them are skipped.
std::string row_text(const Screen& screen, int column, int row, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>(screen[static_cast<std::size_t>(platform::cell_offset(column + i, row))]);
    return text;
}

std::uint8_t character_at(const Screen& screen, int column, int row)
{
    return screen[static_cast<std::size_t>(platform::cell_offset(column, row))];
}

std::uint8_t attribute_at(const Screen& screen, int column, int row)
{
    // A cell is two bytes, the character first and its attribute right after it, hence the added
    // one.
    return screen[static_cast<std::size_t>(platform::cell_offset(column, row) + 1)];
}

class ErrorWindowTest : public ::testing::Test {
  protected:
    // Gives each test an empty working directory, a known console and a patterned screen. The
    // directory matters because the tests open the screen file by its bare name, so it lands
    // wherever the process currently is.
    void SetUp() override
    {
        // Must be a writable array: mkdtemp replaces the six X characters in place, and the result
        // is then read from the same buffer.
        char pattern[] = "/tmp/orvan-error-window-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(directory);
        platform::install_display(&display);
        platform::clear_keys();
        platform::Console = platform::ConsoleState{};
        // Echo starts switched on so that tests can notice both window text leaking into the
        // stream and a window that fails to switch echo back on.
        platform::Console.echo = true;
        ResetErrorState();
        // The evaluators report through the sinks the runtime's set-up installs.
        InstallReportSinks({ShowError, nullptr});
        // A screen whose every cell differs from the window's.
        for (int i = 0; i < platform::ScreenBytes; i += 2) {
            // The letters repeat every 26 cells while a row has 80, so each row starts two letters
            // further on: row 1 with 'a', row 2 with 'c'. Neighbouring rows therefore differ,
            // which lets the scrolling test tell a moved row from one that stayed.
            platform::TextScreen[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('a' + (i / 2) % 26);
            platform::TextScreen[static_cast<std::size_t>(i + 1)] = 0x1F;
        }
        // Taken after the fill, since the tests compare the restored screen and the saved file
        // with this copy.
        before = platform::TextScreen;
        platform::goto_xy(5, 3);
        platform::set_attribute(0x1F);
    }
    // Undoes the set-up in an order that matters: the display is a member of the fixture and must
    // be uninstalled before it is destroyed, and the process leaves the temporary directory before
    // that directory is deleted.
    void TearDown() override
    {
        ResetErrorState();
        platform::install_display(nullptr);
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }

    [[nodiscard]] bool screen_file_exists() const
    {
        return std::filesystem::exists(directory / ErrorScreenFile);
    }

    SnapshotDisplay display;
    std::filesystem::path directory;
    std::filesystem::path previous;
    Screen before{};
};

TEST_F(ErrorWindowTest, StaysSilentWhileSwitchedOff)
{
    // The key is there to be left alone: a window that opened by mistake would consume it, and the
    // read further down would no longer find it.
    platform::push_key('k');
    ShowError("Missing brackets");
    EXPECT_FALSE(screen_file_exists());
    EXPECT_EQ(platform::TextScreen, before);
    EXPECT_EQ(platform::where_x(), 5);
    EXPECT_EQ(platform::where_y(), 3);
    EXPECT_EQ(platform::Console.attribute, 0x1F);
    EXPECT_TRUE(display.shots.empty());
    EXPECT_EQ(platform::read_key(), 'k'); // no key was taken

    ShortText text("1+2#3");
    int position = 4;
    ReportErrorAt(text, position);
    // Even without a window the position moves to one past the end of the text, here 5 + 1 = 6, so
    // the caller's scan stops.
    EXPECT_EQ(position, 6);
    EXPECT_FALSE(screen_file_exists());
}

TEST_F(ErrorWindowTest, DrawsTheFrameHeadingAndMessage)
{
    ErrorWindowOn = true;
    // The key has to be queued before the call, because ShowError waits for one before it returns.
    platform::push_key('k');
    ShowError("Missing brackets");

    ASSERT_EQ(display.shots.size(), 1u);
    const Screen& shown = display.shots[0];
    // The corners at columns 16 and 67 and rows 6 and 16 enclose an interior of 50 columns by 9
    // rows, which is why the blank rows below are compared with 50 spaces from column 17.
    EXPECT_EQ(character_at(shown, 16, 6), 218);
    EXPECT_EQ(character_at(shown, 67, 6), 191);
    EXPECT_EQ(character_at(shown, 16, 16), 192);
    EXPECT_EQ(character_at(shown, 67, 16), 217);
    for (int column = 17; column <= 66; ++column) {
        EXPECT_EQ(character_at(shown, column, 6), 196);
        EXPECT_EQ(character_at(shown, column, 16), 196);
    }
    for (int row = 7; row <= 15; ++row) {
        EXPECT_EQ(character_at(shown, 16, row), 179);
        EXPECT_EQ(character_at(shown, 67, row), 179);
        EXPECT_EQ(attribute_at(shown, 16, row), 0x70);
    }
    EXPECT_EQ(attribute_at(shown, 40, 6), 0x70);
    // Outside the frame the screen is untouched.
    EXPECT_EQ(character_at(shown, 15, 6), character_at(before, 15, 6));
    EXPECT_EQ(character_at(shown, 68, 10), character_at(before, 68, 10));
    EXPECT_EQ(character_at(shown, 30, 17), character_at(before, 30, 17));
    EXPECT_EQ(character_at(shown, 30, 5), character_at(before, 30, 5));
    // The interior is blank in black on light gray, apart from the two lines.
    EXPECT_EQ(row_text(shown, 17, 7, 50), std::string(50, ' '));
    EXPECT_EQ(row_text(shown, 17, 15, 50), std::string(50, ' '));
    EXPECT_EQ(attribute_at(shown, 17, 7), 0x70);
    std::string heading = "E R R O R LOG-; error at line 0 ...";
    EXPECT_EQ(row_text(shown, 21, 11, static_cast<int>(heading.size())), heading);
    EXPECT_EQ(row_text(shown, 17, 11, 4), "    ");
    EXPECT_EQ(attribute_at(shown, 21, 11), 0x70);
    EXPECT_EQ(row_text(shown, 23, 13, 16), "Missing brackets");
    EXPECT_EQ(attribute_at(shown, 23, 13), 0x7E);
    // The message has 16 characters from column 23, so it ends at column 38 and column 39 is the
    // first cell back in the window's own colours.
    EXPECT_EQ(attribute_at(shown, 39, 13), 0x70); // blanks after the message

    // Afterwards the screen is back, the key is taken, and the cursor and colours stay as
    // the window left them.
    EXPECT_EQ(platform::TextScreen, before);
    EXPECT_FALSE(platform::key_waiting());
    // The cursor rests where the message begins, not behind it, because the direct write leaves
    // the cursor alone.
    EXPECT_EQ(platform::where_x(), 23);
    EXPECT_EQ(platform::where_y(), 13);
    EXPECT_EQ(platform::Console.attribute, 0x7E);
    // Nothing of the window reaches the text stream, and the echo is back on.
    EXPECT_EQ(display.echoed, "");
    EXPECT_TRUE(platform::Console.echo);
}

TEST_F(ErrorWindowTest, SavesTheScreenToItsFile)
{
    ErrorWindowOn = true;
    platform::push_key('k');
    ShowError("x");
    ASSERT_TRUE(screen_file_exists());
    std::FILE* file = std::fopen(ErrorScreenFile, "rb");
    ASSERT_NE(file, nullptr);
    Screen saved{};
    EXPECT_EQ(std::fread(saved.data(), 1, saved.size(), file), saved.size());
    EXPECT_EQ(std::fgetc(file), EOF); // no header, nothing more
    std::fclose(file);
    // The file holds the screen as it was before any of the window was drawn; this is what makes
    // restoring from it possible.
    EXPECT_EQ(saved, before);
}

TEST_F(ErrorWindowTest, ShowsTheErrorLineInDecimal)
{
    ErrorWindowOn = true;
    ErrorLine = -1234;
    platform::push_key('k');
    ShowError("m");
    ASSERT_EQ(display.shots.size(), 1u);
    std::string heading = "E R R O R LOG-; error at line -1234 ...";
    EXPECT_EQ(row_text(display.shots[0], 21, 11, static_cast<int>(heading.size())), heading);
}

TEST_F(ErrorWindowTest, LongMessagesRunOverTheFrameAndWrap)
{
    ErrorWindowOn = true;
    platform::push_key('k');
    std::string message;
    for (int i = 0; i < 70; ++i)
        message += static_cast<char>('A' + i % 26);
    ShowError(message);
    const Screen& shown = display.shots.at(0);
    // The message starts at column 23, so index 44 falls on column 67, the right frame, and index
    // 57 on column 80. Index 58 then continues at column 1 of the next row, outside the window.
    EXPECT_EQ(character_at(shown, 67, 13), static_cast<std::uint8_t>(message[44])); // over the frame
    EXPECT_EQ(character_at(shown, 80, 13), static_cast<std::uint8_t>(message[57]));
    EXPECT_EQ(character_at(shown, 1, 14), static_cast<std::uint8_t>(message[58])); // the 59th
    EXPECT_EQ(attribute_at(shown, 1, 14), 0x7E);
}

TEST_F(ErrorWindowTest, AnExtendedKeyLeavesItsSecondCode)
{
    ErrorWindowOn = true;
    platform::push_extended_key(72);
    ShowError("m");
    ASSERT_TRUE(platform::key_waiting());
    // The window takes a single code from the queue, so the second half of an extended key is
    // still there for the next reader.
    EXPECT_EQ(platform::read_key(), 72);
}

TEST_F(ErrorWindowTest, ReportErrorAtShowsTenCharactersAroundThePosition)
{
    ErrorWindowOn = true;
    struct Case {
        std::string_view expression;
        int position;
        std::string_view message;
    };
    // The excerpt starts five characters before the position, but not before the first, and is cut
    // at the end of the text. Position 12 starts at character 7 and gives BETA*GAMMA; position 16
    // starts at 11, where only six characters remain. Positions 6 and 7 show the start beginning
    // to move.
    const Case cases[] = {
        {"1+2#3", 4, "1+2#3 error."},
        {"ALPHA+BETA*GAMMA", 12, "BETA*GAMMA error."},
        {"ALPHA+BETA*GAMMA", 16, "*GAMMA error."},
        {"X", 1, "X error."},
        {"123456789012345", 6, "1234567890 error."},
        {"123456789012345", 7, "2345678901 error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expression));
        // Shots pile up across cases, so they are cleared for the size check to count this case's
        // window alone.
        display.shots.clear();
        platform::push_key('k');
        ShortText expression(c.expression);
        int position = c.position;
        ReportErrorAt(expression, position);
        EXPECT_EQ(position, expression.length() + 1);
        ASSERT_EQ(display.shots.size(), 1u);
        EXPECT_EQ(row_text(display.shots[0], 23, 13, static_cast<int>(c.message.size())), c.message);
    }
}

TEST_F(ErrorWindowTest, EvaluateReportsTheRightSideFirst)
{
    ErrorWindowOn = true;
    // Each of the two unreadable operands opens its own window, and each window needs a key. The
    // order of the shots is the order of the reports.
    platform::push_keys("kk");
    EXPECT_EQ(Evaluate(ShortText("X<Y")), 0.0);
    ASSERT_EQ(display.shots.size(), 2u);
    EXPECT_EQ(row_text(display.shots[0], 23, 13, 8), "Y error.");
    EXPECT_EQ(row_text(display.shots[1], 23, 13, 8), "X error.");
}

TEST_F(ErrorWindowTest, EvaluateReportsUnbalancedBrackets)
{
    ErrorWindowOn = true;
    platform::push_key('k');
    EXPECT_EQ(Evaluate(ShortText("(1+2")), 0.0);
    ASSERT_EQ(display.shots.size(), 1u);
    EXPECT_EQ(row_text(display.shots[0], 23, 13, 16), "Missing brackets");
}

TEST_F(ErrorWindowTest, CheckBracketsNormalisesAndCounts)
{
    struct Case {
        std::string_view input;
        bool balanced;
        std::string_view output;
    };
    // The check rewrites its argument in place: blanks go, small letters become capitals, and a
    // text left empty becomes "0". Only the numbers of opening and closing brackets are compared,
    // not their order, so ")1(" passes.
    const Case cases[] = {
        {" sin ( 1 ) ", true, "SIN(1)"},
        {"   ", true, "0"},
        {"", true, "0"},
        {"(1+2", false, "(1+2"},
        {")1(", true, ")1("},
        {R"(len("a b"))", true, R"(LEN("AB"))"}, // blanks and letters between quotes too
        {"a\xe4z", true, "A\xe4Z"},              // only a to z change
        {"((", false, "(("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input));
        ShortText text(c.input);
        EXPECT_EQ(CheckBrackets(text), c.balanced);
        EXPECT_EQ(text.view(), c.output);
    }
}

TEST_F(ErrorWindowTest, DirectWriteWrapsAndScrollsTheMemoryOnly)
{
    platform::set_attribute(0x4E);
    platform::goto_xy(79, 1);
    DirectWrite("xyz");
    EXPECT_EQ(character_at(platform::TextScreen, 79, 1), 'x');
    EXPECT_EQ(character_at(platform::TextScreen, 80, 1), 'y');
    EXPECT_EQ(character_at(platform::TextScreen, 1, 2), 'z');
    EXPECT_EQ(attribute_at(platform::TextScreen, 1, 2), 0x4E);
    EXPECT_EQ(platform::where_x(), 79); // the cursor stays
    EXPECT_EQ(platform::where_y(), 1);

    // Past the last cell the memory moves up one row; row 25 keeps its old contents beyond
    // what is written on it.
    Screen start = platform::TextScreen;
    // P fills the last cell, so the write of Q has to scroll first: P ends up in row 24 and Q in
    // column 1 of row 25. The cell at column 5 of row 1 then shows what row 2 held.
    platform::goto_xy(80, 25);
    DirectWrite("PQ");
    EXPECT_EQ(character_at(platform::TextScreen, 80, 24), 'P');
    EXPECT_EQ(character_at(platform::TextScreen, 1, 25), 'Q');
    EXPECT_EQ(character_at(platform::TextScreen, 2, 25), character_at(start, 2, 25));
    EXPECT_EQ(character_at(platform::TextScreen, 5, 1), character_at(start, 5, 2));
    EXPECT_EQ(display.echoed, "");
}

// A failure on the screen file ends the program with the platform's input/output code.
TEST_F(ErrorWindowTest, AScreenFileThatCannotBeCreatedEndsTheProgram)
{
    ErrorWindowOn = true;
    // A directory that already has the file's name makes creating the file fail, whatever
    // permissions the test runs with.
    std::filesystem::create_directory(ErrorScreenFile);
    platform::push_key('k');
    EXPECT_EXIT(ShowError("m"), ::testing::ExitedWithCode(5), "Runtime error 5 .*cannot create SCREEN_2.BIN");
}

TEST_F(ErrorWindowTest, AScreenFileThatCannotBeReadBackEndsTheProgram)
{
    ErrorWindowOn = true;
    // One key serves both checks below, because each EXPECT_EXIT runs its statement in a child
    // process and the parent's queue stays as it was.
    platform::push_key('k');
    // Cuts the file to 100 bytes between saving and reading back. It still opens but comes up
    // short, which gives code 100; the removed file further down already fails on opening and
    // gives code 5.
    display.on_present = [] { std::filesystem::resize_file(ErrorScreenFile, 100); };
    EXPECT_EXIT(ShowError("m"), ::testing::ExitedWithCode(100),
                "Runtime error 100 .*cannot read SCREEN_2.BIN");
    display.on_present = [] { std::filesystem::remove(ErrorScreenFile); };
    EXPECT_EXIT(ShowError("m"), ::testing::ExitedWithCode(5), "Runtime error 5 .*cannot open SCREEN_2.BIN");
}

} // namespace
} // namespace orvan
