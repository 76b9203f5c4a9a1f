/*
 * Runs command lines through ExecuteCommand and checks what they leave in the runtime's global
 * state: variables, pending keys, error flag, random seed. Lines within a test build on each
 * other, as a key or variable left by one is seen by the next, so their order matters. The exit
 * test instead starts its own runtime in a child process.
 */
#include "runtime/base/error_state.h"
#include "runtime/eval/random_generator.h"
#include "runtime/interp/execute_command.h"
#include "runtime/platform/clock.h"
#include "runtime/platform/keyboard.h"
#include "runtime/shell/program_startup.h"
#include "runtime/vars/variable_store.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

namespace orvan {
namespace {

using ExecuteCommandTest = testing::RuntimeTest;

std::string value_of(std::string_view name)
{
    // Building the string from a view keeps its length, so a value of one zero character survives
    // the comparison.
    return std::string(LoadVariable(name).view());
}

TEST_F(ExecuteCommandTest, EveryWordTheLoopTakesPollsTheKeyboardOnce)
{
    platform::push_keys("abcdefghij");
    // Three words poll three times: "X" takes a, "=" takes b and "5" takes c, which leaves d as
    // the next key.
    ExecuteCommand("X = 5");
    EXPECT_EQ(value_of("INKEY$"), "c");
    EXPECT_EQ(value_of("KEYPRESSED"), "1");
    EXPECT_EQ(platform::read_key(), 'd');

    // Words a statement takes do not poll: DIM takes its array word.
    ExecuteCommand("DIM A[2] FOO");
    EXPECT_EQ(value_of("INKEY$"), "f");
    EXPECT_EQ(platform::read_key(), 'g');
}

TEST_F(ExecuteCommandTest, ABlankLinePollsNothing)
{
    platform::push_key('a');
    ExecuteCommand("    ");
    ExecuteCommand("");
    // INKEY$ is not even created until a first word polls.
    EXPECT_EQ(FindVariable("INKEY$"), -1);
    EXPECT_EQ(platform::read_key(), 'a');
}

TEST_F(ExecuteCommandTest, InkeyKeepsTheLastKeyOfTheCallAndStartsAsCharacterZero)
{
    ExecuteCommand("FOO");
    EXPECT_EQ(value_of("INKEY$"), std::string(1, '\0'));
    EXPECT_EQ(value_of("KEYPRESSED"), "0");

    // An extended key arrives in two passes; a pass without a key keeps the last one.
    platform::push_extended_key(72);
    ExecuteCommand("A");
    EXPECT_EQ(value_of("INKEY$"), std::string(1, '\0'));
    EXPECT_EQ(value_of("KEYPRESSED"), "1");
    // "A" reads the pending code 72, which is "H"; "B" and "C" find no key, so KEYPRESSED falls
    // back to 0.
    ExecuteCommand("A B C");
    EXPECT_EQ(value_of("INKEY$"), "H");
    EXPECT_EQ(value_of("KEYPRESSED"), "0");
    // INKEY$ and KEYPRESSED take the slots right after the predefined names.
    EXPECT_EQ(FindVariable("INKEY$"), 21);
    EXPECT_EQ(FindVariable("KEYPRESSED"), 22);
}

TEST_F(ExecuteCommandTest, SkipsWordsAndRunsStatementsBehindThem)
{
    ExecuteCommand("FOO DIM A[2]");
    EXPECT_NE(FindVariable("A[2]"), -1);
    ExecuteCommand("DIM B[1] : DIM C[1]");
    EXPECT_NE(FindVariable("C[1]"), -1);
    // A failing statement ends its line.
    ExecuteCommand("DIM D : DIM E[1]");
    EXPECT_TRUE(ErrorFlag);
    EXPECT_EQ(ErrorMessage.view(), "[ expected.");
    EXPECT_EQ(FindVariable("E[1]"), -1);
}

TEST_F(ExecuteCommandTest, RunExecutesTheLineHeldInAStringVariable)
{
    SaveVariable("C$", "DIM Z[2]");
    ExecuteCommand("RUN C$");
    EXPECT_NE(FindVariable("Z[2]"), -1);

    // Counted after the first RUN, whose poll has already created INKEY$ and KEYPRESSED; taken
    // earlier, the count would change through them.
    int before = LastVariable;
    ExecuteCommand("RUN X");  // not a string expression: nothing
    ExecuteCommand("RUN Q$"); // never stored: the empty line
    EXPECT_EQ(LastVariable, before);
    EXPECT_FALSE(ErrorFlag);
}

TEST_F(ExecuteCommandTest, RunOfALineThatRunsItselfStopsAtTheDepthLimit)
{
    SaveVariable("R$", "RUN R$");
    ExecuteCommand("RUN R$");
    EXPECT_TRUE(ErrorFlag);
    EXPECT_NE(ErrorMessage.view().find("nested"), std::string_view::npos);
    // The depth and the active call must unwind on the error path too.
    EXPECT_EQ(CommandDepth, 0);
    EXPECT_EQ(ActiveCall, nullptr);
}

TEST_F(ExecuteCommandTest, BreakSetsTheExitFlagOfTheCurrentRepeatLevel)
{
    ExecuteCommand("DIM QUIT[23]");
    SaveVariable("REPINDEX", "2");
    ExecuteCommand("BREAK");
    EXPECT_EQ(value_of("QUIT[2]"), "1");
    SaveVariable("REPINDEX", "5");
    ExecuteCommand("exit");
    EXPECT_EQ(value_of("QUIT[5]"), "1");
}

TEST_F(ExecuteCommandTest, RandomiseSeedsFromTheTimeOfDay)
{
    platform::install_clock({nullptr, nullptr, [] { return platform::TimeOfDay{13, 45, 30, 7}; }});
    ExecuteCommand("RANDOMIZE");
    // High word 30*256+7 = 7687, low word 13*256+45 = 3373.
    EXPECT_EQ(RandomSeed, ((30u * 256 + 7) << 16) | (13u * 256 + 45));
    RandomSeed = 0;
    ExecuteCommand("randomise");
    EXPECT_NE(RandomSeed, 0u);
    platform::install_clock({});
}

TEST(ExecuteCommandExit, StopEndsTheProgramWithExitCodeZero)
{
    // END must not return: if it did, _Exit(3) would give the wrong code.
    EXPECT_EXIT(
        {
            StartProgram(testing::StreamStart());
            ExecuteCommand("FOO END BAR");
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace orvan
