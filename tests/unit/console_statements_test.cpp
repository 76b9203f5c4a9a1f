#include "fake_clock.h"
#include "runtime/base/error_state.h"
#include "runtime/console/console_state.h"
#include "runtime/eval/number_text.h"
#include "runtime/interp/execute_command.h"
#include "runtime/platform/console.h"
#include "runtime/platform/graphics_frame.h"
#include "runtime/platform/keyboard.h"
#include "runtime/platform/screen_memory.h"
#include "runtime/platform/typed_keys.h"
#include "runtime/shell/runtime_setup.h"
#include "runtime/vars/variable_store.h"
#include "runtime_fixture.h"
#include "scripted_stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace orvan {
namespace {

namespace fs = std::filesystem;
using platform::TextScreen;

std::uint8_t attribute_at(int column, int row)
{
    return TextScreen[static_cast<std::size_t>(platform::cell_offset(column, row) + 1)];
}

std::string row_text(int row, int column, int count)
{
    std::string shown;
    for (int x = column; x < column + count; ++x)
        shown.push_back(
            static_cast<char>(TextScreen[static_cast<std::size_t>(platform::cell_offset(x, row))]));
    return shown;
}

std::string value_of(std::string_view name)
{
    return std::string(LoadVariable(name).view());
}
std::string stored(Real value)
{
    return std::string(StoredNumberText(value).view());
}

// A display that reads standard input the way the stream display does, from a script of
// lines, and records its output, tones and child-process hand-overs.
class RecordingStream final : public testing::ScriptedStream {
  public:
    void tone(unsigned frequency) override
    {
        events.push_back("tone " + std::to_string(frequency) + " at " +
                         std::to_string(testing::FakeClock::now));
    }
    void tone_off() override { events.push_back("off at " + std::to_string(testing::FakeClock::now)); }
    void suspend() override { events.push_back("suspend"); }
    void resume() override { events.push_back("resume"); }

    std::vector<std::string> events;
};

using ConsoleStatementsTest = testing::FakeClockRuntimeTest;

TEST_F(ConsoleStatementsTest, InkAndPaperSetTheAttributeOfTextMode)
{
    struct Case {
        std::string line;
        int ink;
        int paper;
        std::uint8_t attribute; // of a character written afterwards
    };
    const Case cases[] = {
        {"INK 14", 14, 0, 0x0E},
        {"INK 30", 14, 0, 0x8E}, // bit 4 set: blinking
        {"INK YELLOW+FLASHING", 14, 0, 0x8E},
        {"ink red", 4, 0, 0x04},
        {"INK 17", 1, 0, 0x81},
        {"INK -1", -1, 0, 0x8F}, // the low 8 bits of -1 hold every bit
        {"INK -20", -4, 0, 0x8C},
        {"PAPER 9", 7, 9, 0x17}, // only the dark colours as background
        {"PAPER -3", 7, -3, 0x57},
        {"INK 14 : PAPER 1", 14, 1, 0x1E},
        {"INK 30 : PAPER 15", 14, 15, 0xFE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        InitRuntime();
        ExecuteCommand(ShortText(c.line));
        EXPECT_FALSE(ErrorFlag) << ErrorMessage.view();
        EXPECT_EQ(InkColour, c.ink);
        EXPECT_EQ(PaperColour, c.paper);
        platform::goto_xy(7, 7);
        platform::write_char('x');
        EXPECT_EQ(attribute_at(7, 7), c.attribute);
    }
}

TEST_F(ConsoleStatementsTest, ClsClearsInPaperAndInkWithoutTheBlink)
{
    platform::goto_xy(40, 12);
    platform::write_text("something");
    ExecuteCommand("INK 30 : PAPER 1 : CLS");
    for (int row = 1; row <= platform::ScreenRows; ++row) {
        EXPECT_EQ(row_text(row, 1, platform::ScreenColumns), std::string(80, ' ')) << row;
        EXPECT_EQ(attribute_at(80, row), 0x1E) << row;
    }
    EXPECT_EQ(platform::where_x(), 1);
    EXPECT_EQ(platform::where_y(), 1);
}

TEST_F(ConsoleStatementsTest, InkAndPaperOnTheGraphicsScreenSetTheDrawingColours)
{
    platform::start_graphics();
    TextModeFlag = 0;
    std::uint8_t attribute = platform::Console.attribute;
    ExecuteCommand("INK 30 : PAPER 9");
    EXPECT_EQ(InkColour, 14);
    EXPECT_EQ(PaperColour, 9);
    EXPECT_EQ(platform::Frame.colour, 14);
    EXPECT_EQ(platform::Frame.background, 9); // all sixteen colours as background here
    EXPECT_EQ(platform::Console.attribute, attribute);
    ExecuteCommand("PAPER -1");
    EXPECT_EQ(PaperColour, -1);
    EXPECT_EQ(platform::Frame.background, 15);
}

TEST_F(ConsoleStatementsTest, InkReadsItsColourAsTheLoopsWord)
{
    // The colour word is the current word afterwards, so a keyword of the second group there
    // runs as well: INK END sets the colour from END's value and ends the program.
    EXPECT_EXIT(ExecuteCommand("INK END"), ::testing::ExitedWithCode(0), "");
    ExecuteCommand("INK 2 GOTOXY 5, 6");
    EXPECT_EQ(platform::where_x(), 5);
    EXPECT_EQ(InkColour, 2);
}

TEST_F(ConsoleStatementsTest, GotoxyPlacesTheCursorOnTheScreenOnly)
{
    struct Case {
        std::string line;
        int x;
        int y; // where the cursor stands
        int cursor_x;
        int cursor_y; // the record
    };
    const Case cases[] = {
        {"GOTOXY 10, 5", 10, 5, 10, 5},  {"GOTOXY 80, 25", 80, 25, 80, 25}, {"GOTOXY 100, 5", 3, 3, 100, 5},
        {"GOTOXY 0, 1", 3, 3, 0, 1},     {"GOTOXY 5, 26", 3, 3, 5, 26},     {"GOTOXY -1, 4", 3, 3, -1, 4},
        {"GOTOXY 257, 4", 1, 4, 257, 4}, // each modulo 256
        {"GOTOXY 65540, 2", 4, 2, 4, 2}, // a 16-bit value
        {"GOTOXY 2.5, 1.4", 3, 1, 3, 1}, {"GOTOXY RED, RED+1", 4, 5, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        platform::set_direct_video(true);
        platform::goto_xy(3, 3);
        ExecuteCommand(ShortText(c.line));
        EXPECT_EQ(platform::where_x(), c.x);
        EXPECT_EQ(platform::where_y(), c.y);
        EXPECT_EQ(CursorX, c.cursor_x);
        EXPECT_EQ(CursorY, c.cursor_y);
        EXPECT_FALSE(platform::Console.direct_video);
    }
    // Words after a second comma stay for the loop.
    ExecuteCommand("GOTOXY 3, 4, INK 14");
    EXPECT_EQ(platform::where_x(), 3);
    EXPECT_EQ(platform::where_y(), 4);
    EXPECT_EQ(InkColour, 14);
}

TEST_F(ConsoleStatementsTest, BeepSoundsAndWaitsOnEveryDisplay)
{
    struct Case {
        std::string line;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"BEEP 440, 200", {"tone 440 at 0", "off at 200"}},    {"BEEP 440", {"tone 440 at 0", "off at 0"}},
        {"BEEP 1000, -1", {"tone 1000 at 0", "off at 65535"}}, // a 16-bit duration
        {"BEEP 65976, 10", {"tone 440 at 0", "off at 10"}},    {"BEEP 0, 50", {"off at 50"}},
        {"BEEP RED*100, RED", {"tone 400 at 0", "off at 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingStream stream;
        platform::install_display(&stream);
        testing::FakeClock::now = 0;
        ExecuteCommand(ShortText(c.line));
        EXPECT_EQ(stream.events, c.events);
        platform::install_display(&display);
    }
}

class InputTest : public ConsoleStatementsTest {
  protected:
    // The user types once the field blinks: keys waiting before the statement would be taken
    // by the word loop's keyboard poll.
    static void type_when_the_field_shows(const std::string& keys)
    {
        static std::string pending;
        pending = keys;
        testing::FakeClock::on_sleep = [](int) {
            platform::push_keys(pending);
            pending.clear();
        };
    }
};

TEST_F(InputTest, ThePromptTheFieldAndTheStoredValue)
{
    platform::goto_xy(1, 5);
    type_when_the_field_shows("\"Bob\"\r");
    ExecuteCommand("INPUT \"NAME\", N$");
    EXPECT_EQ(value_of("N$"), "Bob");
    EXPECT_EQ(row_text(5, 1, 12), "NAME \"Bob\"  ");
    EXPECT_EQ(display.output, "NAME "); // the field is not echoed
    EXPECT_EQ(platform::where_x(), 1);
    EXPECT_EQ(platform::where_y(), 6);
    EXPECT_FALSE(platform::Console.direct_video);

    display.output.clear();
    type_when_the_field_shows("12+3\r");
    ExecuteCommand("INPUT X");
    EXPECT_EQ(value_of("X"), stored(15));
    EXPECT_EQ(display.output, "");
    EXPECT_EQ(platform::where_y(), 7);
}

TEST_F(InputTest, TheTargetName)
{
    SaveVariable("I", "2");
    SaveVariable("Q", "5");
    struct Case {
        std::string line;
        std::string keys;
        std::string name;
        std::string value;
    };
    const Case cases[] = {
        {"INPUT \"Index\", A[I+1]", "7\r", "A[3]", stored(7)},
        {"INPUT B$[I*2] ", "\"x\"\r", "B$[4]", "x"},
        {"INPUT C[2.5]junk", "1\r", "C[3]", stored(1)},
        // The separator must be a comma: all of "AGE";A is the name.
        {"INPUT \"AGE\"; A", "3\r", "\"AGE\";A", stored(3)},
        // An unpaired quote gives an empty prompt; the name follows the comma.
        {"INPUT \"ABC, Y", "4\r", "Y", stored(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        type_when_the_field_shows(c.keys);
        ExecuteCommand(ShortText(c.line));
        ASSERT_GE(FindVariable(c.name), 0);
        EXPECT_EQ(value_of(c.name), c.value);
    }
    // The typed text is evaluated without substitution: Q is not replaced by 5.
    type_when_the_field_shows("Q\r");
    ExecuteCommand("INPUT Z");
    EXPECT_NE(value_of("Z"), stored(5));
}

TEST_F(InputTest, AtTheScreensEdges)
{
    // On the last row the cursor stays on it, and nothing scrolls.
    platform::goto_xy(1, 24);
    platform::write_text("KEEP");
    platform::goto_xy(1, 25);
    type_when_the_field_shows("5\r");
    ExecuteCommand("INPUT X");
    EXPECT_EQ(value_of("X"), stored(5));
    EXPECT_EQ(platform::where_y(), 25);
    EXPECT_EQ(row_text(24, 1, 4), "KEEP");

    // In column 80 the field has no cell; the typing is still taken.
    platform::goto_xy(80, 10);
    type_when_the_field_shows("42\r");
    ExecuteCommand("INPUT Y");
    EXPECT_EQ(value_of("Y"), stored(42));
    EXPECT_EQ(row_text(10, 1, 80), std::string(80, ' '));
    EXPECT_EQ(platform::where_x(), 1);
    EXPECT_EQ(platform::where_y(), 11);
}

TEST_F(InputTest, FromStandardInputInStreamMode)
{
    RecordingStream stream;
    stream.lines = {"42", "\"Hello, you\""};
    platform::install_display(&stream);
    platform::Console.echo = true;
    ExecuteCommand("INPUT \"AGE\", A");
    ExecuteCommand("INPUT S$");
    ExecuteCommand("INPUT B"); // at the end of input the line is empty
    ExecuteCommand("INPUT \"Name\", E$");
    EXPECT_EQ(value_of("A"), stored(42));
    EXPECT_EQ(value_of("S$"), "Hello, you"); // typed text is not prepared like a program line
    EXPECT_EQ(value_of("B"), stored(0));
    EXPECT_EQ(value_of("E$"), "");
    EXPECT_EQ(stream.output, "AGE \n\n\nName \n");
    EXPECT_EQ(testing::FakeClock::waited, 0); // no editor ran
    platform::install_display(&display);
}

// A line of standard input is edited as the editor edits the same keys: the value INPUT stores
// does not depend on the display.
TEST_F(InputTest, StandardInputLinesFollowTheEditorsRules)
{
    const std::string home("\0G", 2), left("\0K", 2), end("\0O", 2), del("\0S", 2), up("\0H", 2);
    struct Case {
        std::string name;
        std::string keys; // before the Enter
        std::string value;
    };
    const Case cases[] = {
        {"plain", "42", stored(42)},
        {"trailing blanks go", "42   ", stored(42)},
        {"backspace", "12\b3", stored(13)},
        {"backspace on the first cell", "\b\b7", stored(7)},
        {"home inserts in front", "12" + home + "9", stored(912)},
        {"left then backspace", "12" + left + "\b", stored(2)},
        {"home then delete", "12" + home + del, stored(2)},
        {"end after home", "12" + home + end + "3", stored(123)},
        {"other extended keys do nothing", "5" + up + "6", stored(56)},
        {"escape ends the line",
         "8\x1b"
         "9",
         stored(8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::goto_xy(1, 5);
        type_when_the_field_shows(c.keys + "\r");
        ExecuteCommand("INPUT \"P\", X");
        EXPECT_EQ(value_of("X"), c.value) << "in the editor";

        RecordingStream stream;
        stream.lines = {c.keys};
        platform::install_display(&stream);
        ExecuteCommand("INPUT \"P\", Y");
        EXPECT_EQ(value_of("Y"), c.value) << "from standard input";
        platform::install_display(&display);
    }
    // Blanks inside a text stay; those at its end go.
    RecordingStream stream;
    stream.lines = {"\"a b\"  \b  "};
    platform::install_display(&stream);
    ExecuteCommand("INPUT S$");
    EXPECT_EQ(value_of("S$"), "a b");
    platform::install_display(&display);
}

// Typed keys (--keys) come before standard input, each line up to its Enter.
TEST_F(InputTest, TypedKeysComeBeforeStandardInput)
{
    RecordingStream stream;
    stream.lines = {"3"};
    platform::install_display(&stream);
    platform::type_keys("1\r2\b5\r", 0);
    ExecuteCommand("PRINT \"first\"");
    ExecuteCommand("INPUT A");
    ExecuteCommand("INPUT B");
    ExecuteCommand("INPUT C");
    EXPECT_EQ(value_of("A"), stored(1));
    EXPECT_EQ(value_of("B"), stored(5));
    EXPECT_EQ(value_of("C"), stored(3));
    platform::install_display(&display);
}

// SHELL runs the command interpreter of COMSPEC, or /bin/sh without it, in a folder of its
// own.
class ShellTest : public ConsoleStatementsTest {
  protected:
    void SetUp() override
    {
        ConsoleStatementsTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "orvan-shell-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        previous = fs::current_path();
        fs::current_path(folder);
        if (const char* comspec = std::getenv("COMSPEC"))
            saved_comspec = comspec;
        unsetenv("COMSPEC");
    }
    void TearDown() override
    {
        if (saved_comspec.empty())
            unsetenv("COMSPEC");
        else
            setenv("COMSPEC", saved_comspec.c_str(), 1);
        fs::current_path(previous);
        fs::remove_all(folder);
        ConsoleStatementsTest::TearDown();
    }

    static std::string file_bytes(const fs::path& name)
    {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A command interpreter that writes its arguments, each followed by "|", into ARGS.
    void install_recording_interpreter()
    {
        fs::path script = folder / "command.sh";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/ARGS\"\n";
        fs::permissions(script, fs::perms::owner_all);
        setenv("COMSPEC", script.c_str(), 1);
    }

    fs::path folder;
    fs::path previous;
    std::string saved_comspec;
};

TEST_F(ShellTest, TheCommandInterpreterGetsSlashCAndTheCommandText)
{
    install_recording_interpreter();
    struct Case {
        std::string line;
        std::string arguments;
    };
    const Case cases[] = {
        {"SHELL dir  *.bas", "/C| DIR *.BAS |"},
        {"SHELL del red.txt", "/C| DEL 4.TXT |"}, // names are substituted
        {"SHELL", "/C| |"},
        {"SHELL copy a b : PRINT 5", "/C| COPY A B : PRINT 5 |"},
        {"SHELL echo \"Mixed Case\"", "/C| ECHO \"Mixed Case\" |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        fs::remove(folder / "ARGS");
        ExecuteCommand(ShortText(c.line));
        EXPECT_EQ(file_bytes(folder / "ARGS"), c.arguments);
    }
    EXPECT_FALSE(ErrorFlag);
}

TEST_F(ShellTest, WithoutComspecTheShellRunsTheCommand)
{
    RecordingStream stream;
    platform::install_display(&stream);
    ExecuteCommand("SHELL \"printf\" \"%s-%s\" one \"two\" > \"out.txt\"");
    EXPECT_EQ(file_bytes("out.txt"), "ONE-two");
    // The display was handed over to the child and taken back.
    EXPECT_EQ(stream.events, (std::vector<std::string>{"suspend", "resume"}));
    platform::install_display(&display);
}

// A display where a child's output has no screen of its own, as the window.
class ChildOutputScreen final : public platform::Display {
  public:
    [[nodiscard]] platform::DisplayKind kind() const override { return platform::DisplayKind::Window; }
    [[nodiscard]] bool shows_child_output() const override { return true; }
};

TEST_F(ShellTest, OnAWindowTheChildsOutputAndErrorsLandOnTheScreen)
{
    ChildOutputScreen window;
    platform::install_display(&window);
    platform::clear_screen();
    // A process left behind in the background, holding the pipe, does not hold the program.
    ExecuteCommand("SHELL \"printf\" \"one\\ntwo\\n\" ; \"echo\" \"oops\" >&2 ; (\"sleep\" \"3\" &)");
    EXPECT_EQ(platform::TextScreen[platform::cell_offset(1, 1)], 'o');
    EXPECT_EQ(platform::TextScreen[platform::cell_offset(1, 2)], 't');
    EXPECT_EQ(platform::TextScreen[platform::cell_offset(1, 3)], 'o');
    EXPECT_EQ(platform::where_y(), 4); // the cursor below the child's last line
    platform::install_display(&display);
}

TEST_F(ShellTest, TheChildSeesWhatTheProgramWroteToItsFiles)
{
    SaveVariable("L$", "line");
    ExecuteCommand("OPEN \"SEEN.TXT\" FOR OUTPUT AS 1");
    ExecuteCommand("WRITE 1, L$");
    ExecuteCommand("SHELL \"cp\" \"SEEN.TXT\" \"COPY.TXT\"");
    EXPECT_EQ(file_bytes("COPY.TXT"), "line\r\n");
    ExecuteCommand("CLOSE 1");
}

TEST_F(ShellTest, AChildThatCannotStartIsNotedOnStandardErrorInStreamModeOnly)
{
    setenv("COMSPEC", (folder / "missing-interpreter").c_str(), 1);
    ::testing::internal::CaptureStderr();
    ExecuteCommand("SHELL dir");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(display.output, "");

    RecordingStream stream;
    platform::install_display(&stream);
    ::testing::internal::CaptureStderr();
    ExecuteCommand("SHELL dir");
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("SHELL could not start"), std::string::npos) << said;
    EXPECT_NE(said.find("missing-interpreter"), std::string::npos) << said;
    EXPECT_EQ(stream.output, "");
    EXPECT_FALSE(ErrorFlag);
    platform::install_display(&display);
}

} // namespace
} // namespace orvan
