/*
 * Checks the state InitRuntime leaves, on a fixture that has already run it once. One test
 * evaluates the predefined names through substitution; the other changes the state by statements
 * and by direct assignment, calls InitRuntime again and compares the variables with their starting
 * values.
 */
#include "runtime/base/error_state.h"
#include "runtime/base/executing_place.h"
#include "runtime/console/console_state.h"
#include "runtime/eval/evaluate.h"
#include "runtime/eval/random_generator.h"
#include "runtime/interp/execute_command.h"
#include "runtime/interp/scanner.h"
#include "runtime/platform/console.h"
#include "runtime/platform/screen_memory.h"
#include "runtime/shell/runtime_setup.h"
#include "runtime/vars/substitution.h"
#include "runtime/vars/variable_store.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace orvan {
namespace {

using RuntimeSetupTest = testing::RuntimeTest;

TEST_F(RuntimeSetupTest, EveryPredefinedNameReadsAsItsOwnValue)
{
    ASSERT_EQ(LastVariable, 20);
    for (const PredefinedName& predefined : PredefinedNames) {
        SCOPED_TRACE(predefined.name);
        EXPECT_EQ(Evaluate(SubstituteVariables(ShortText(predefined.name))),
                  std::stod(std::string(predefined.value)));
    }
    // The light colours too, which hold the names of the dark ones.
    ExecuteCommand("INK LIGHTGREEN : PAPER LIGHTBLUE");
    // Replacing just GREEN inside LIGHTGREEN would not give 10, so the longer name has to be
    // matched whole.
    EXPECT_EQ(InkColour, 10);
    EXPECT_EQ(PaperColour, 9);
    EXPECT_EQ(Evaluate(SubstituteVariables(ShortText("RED+FLASHING"))), 132);
}

TEST_F(RuntimeSetupTest, InitRuntimeUndoesWhatARunLeftBehind)
{
    // A run that changed every module's state, and left a statement as if it had jumped out.
    ExecuteCommand("SCREEN 11 : INK 3 : PAPER 4 : GOTOXY 100, 7 : RANDOMIZE : X = 5");
    ExecuteCommand("PRINT \"left\" : BOGUS 1");
    // Set by hand, because statements that return normally would not leave a command depth or a
    // loop counter like these.
    ErrorWindowOn = true;
    ErrorLine = 12;
    SetExecutingLine(30);
    CommandDepth = 3;
    ForLoopIndex[4] = 9;
    ForLoopIndexStr = ShortText("9");
    SeedRandom(77);
    // Proves that SCREEN 11 really left text mode; otherwise the later check for 1 could pass
    // without any reset.
    ASSERT_EQ(TextModeFlag, 0);

    InitRuntime();
    EXPECT_FALSE(ErrorFlag);
    EXPECT_TRUE(ErrorMessage.empty());
    EXPECT_FALSE(ErrorWindowOn);
    EXPECT_EQ(ErrorLine, 0);
    EXPECT_EQ(CurrentPlace.source_line, 0);
    EXPECT_EQ(CurrentPlace.statement, nullptr);
    EXPECT_EQ(CommandDepth, 0);
    EXPECT_EQ(ActiveCall, nullptr);
    EXPECT_TRUE(CurrentLine.empty());
    EXPECT_EQ(ScanPos, 1);
    EXPECT_EQ(RandomSeed, 0u);
    EXPECT_EQ(ForLoopIndex[4], -1);
    EXPECT_TRUE(ForLoopIndexStr.empty());
    EXPECT_EQ(LastVariable, 20); // the predefined names only
    EXPECT_EQ(TextModeFlag, 1);
    EXPECT_EQ(InkColour, 7);
    EXPECT_EQ(PaperColour, 0);
    EXPECT_EQ(CursorX, 1);
    EXPECT_EQ(CursorY, 1);
    EXPECT_EQ(platform::Console.mode, platform::VideoMode::Text);
    EXPECT_TRUE(platform::Console.direct_video);
    EXPECT_EQ(platform::Console.attribute, 0x07);
    EXPECT_EQ(platform::where_x(), 1);
    EXPECT_EQ(platform::where_y(), 1);
    EXPECT_EQ(platform::TextScreen[0], ' ');
    // The fixture turned echo on after its own InitRuntime, so true here shows that the second
    // call did not turn it off.
    EXPECT_TRUE(platform::Console.echo); // the display's choice stays
}

} // namespace
} // namespace orvan
