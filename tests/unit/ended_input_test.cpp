#include "runtime/platform/ended_input.h"

#include "runtime/base/program_exit.h"
#include "runtime/interp/execute_command.h"
#include "runtime/platform/keyboard.h"
#include "runtime/platform/stream_display.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace orvan::platform {
namespace {

// Standard input as the stream display finds it when the program looks at the keyboard.
TEST(EndedInput, TheStreamDisplaySeesTheEndOnlyWhenItIsThereAndKeepsWhatItLookedAt)
{
    struct Case {
        std::string_view name;
        std::string_view waiting; // written into the pipe before the look
        bool writer_open;         // more can still come
        bool ended;
    };
    const Case cases[] = {
        {"a line waits, more can come", "e2e4\n", true, false},
        {"nothing waits, more can come", "", true, false},
        {"a line waits, nothing more can come", "e2e4\n", false, false},
        {"nothing waits, nothing more can come", "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int out = open("/dev/null", O_WRONLY);
        int in[2];
        ASSERT_GE(out, 0);
        ASSERT_EQ(pipe(in), 0);
        if (!c.waiting.empty()) {
            ASSERT_EQ(write(in[1], c.waiting.data(), c.waiting.size()),
                      static_cast<ssize_t>(c.waiting.size()));
        }
        if (!c.writer_open)
            close(in[1]);
        {
            StreamDisplay stream(out, in[0]);
            EXPECT_EQ(stream.input_ended(), c.ended);
            EXPECT_EQ(stream.input_ended(), c.ended); // looking again changes nothing
            if (!c.waiting.empty()) {
                ShortText line;
                ASSERT_TRUE(stream.read_input_line(line));
                EXPECT_EQ(line.view(), "e2e4"); // the look kept the line for the read
                EXPECT_EQ(stream.input_ended(), !c.writer_open);
            }
        }
        if (c.writer_open)
            close(in[1]);
        close(in[0]);
        close(out);
    }
}

TEST(EndedInput, AClosedStandardInputHasEnded)
{
    int closed = open("/dev/null", O_RDONLY);
    ASSERT_GE(closed, 0);
    close(closed);
    StreamDisplay stream(STDOUT_FILENO, closed);
    EXPECT_TRUE(stream.input_ended());
}

void mark_exit_path()
{
    std::fputs("exit path ran\n", stderr);
}

// Lines and keys read at the end count together; the one past the allowance ends the program
// after its exit path has run.
TEST(EndedInput, ReadsAtTheEndAreAnsweredUpToTheAllowanceAndTheNextEndsTheProgram)
{
    EXPECT_EXIT(
        {
            reset_ended_input();
            int out = open("/dev/null", O_WRONLY);
            StreamDisplay stream(out, open("/dev/null", O_RDONLY));
            AddExitHandler(mark_exit_path);
            ShortText line;
            for (int i = 0; i < AnswersAfterEnd; ++i) {
                bool answered = i % 2 == 0 ? !stream.read_input_line(line) && line.empty()
                                           : stream.read_input_key() == -1;
                if (!answered)
                    std::_Exit(9);
            }
            std::fputs("answered\n", stderr);
            (void)stream.read_input_key();
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(EndedInputStatus),
        "^answered\nexit path ran\norvan: ended at start-up: the program keeps asking for input after its "
        "input "
        "has ended\n$");
}

// A polling loop that writes on standard output makes progress; one that writes nothing waits.
TEST(EndedInput, OutputOnStandardOutputStartsTheCountOfQuietKeyLinesAfresh)
{
    for (bool writes : {true, false}) {
        SCOPED_TRACE(writes ? "with output" : "without output");
        EXPECT_EXIT(
            {
                clear_keys();
                StreamDisplay stream(open("/dev/null", O_WRONLY), open("/dev/null", O_RDONLY));
                install_display(&stream);
                for (int i = 0; i < QuietKeyLinesAfterEnd; ++i)
                    key_line_ran();
                if (writes)
                    stream.text_output("tick");
                key_line_ran();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(writes ? 0 : EndedInputStatus), "");
    }
}

// A display whose input has ended, as the stream display's at the end of standard input.
class EndedDisplay final : public Display {
  public:
    [[nodiscard]] DisplayKind kind() const override { return DisplayKind::Stream; }
    [[nodiscard]] bool input_ended() override { return true; }
};

class KeyLinesTest : public testing::RuntimeTest {};

// Which lines count, what starts the count afresh, and when nothing counts at all. Each case
// runs `before` quiet key lines, then its step, then `after` more.
TEST_F(KeyLinesTest, QuietLinesThatLookAtTheKeyboardEndTheProgramOnlyWhileNoKeyCanCome)
{
    constexpr int Allowance = QuietKeyLinesAfterEnd;
    struct Case {
        std::string_view name;
        bool input_ended;
        bool key_waiting;
        int before;
        std::string_view step; // a statement line
        int after;
        bool ends;
    };
    const Case cases[] = {
        {"a line without KEYPRESSED or INKEY$ is not counted", true, false, Allowance, "LET A = A + 1", 0,
         false},
        {"a line with KEYPRESSED is counted", true, false, Allowance, "IF KEYPRESSED = 1 THEN LET A = 1", 0,
         true},
        {"a line with INKEY$ is counted", true, false, Allowance, "IF INKEY$ = \"Q\" THEN LET A = 1", 0,
         true},
        {"a file statement starts the count afresh", true, false, Allowance, "CLOSE 1", Allowance, false},
        {"a file statement that fails does not", true, false, Allowance, "READ 1, A$", 1, true},
        {"nothing counts while a key waits", true, true, Allowance + 1, "IF KEYPRESSED = 1 THEN LET A = 1", 0,
         false},
        {"nothing counts while input can come", false, false, Allowance + 1,
         "IF KEYPRESSED = 1 THEN LET A = 1", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                EndedDisplay ended;
                if (c.input_ended)
                    install_display(&ended);
                if (c.key_waiting)
                    push_key('k');
                for (int i = 0; i < c.before; ++i)
                    key_line_ran();
                ExecuteCommand(ShortText(c.step));
                for (int i = 0; i < c.after; ++i)
                    key_line_ran();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(c.ends ? EndedInputStatus : 0),
            c.ends ? "orvan: ended at .*: the program keeps asking for input after its input has ended" : "");
    }
}

} // namespace
} // namespace orvan::platform
