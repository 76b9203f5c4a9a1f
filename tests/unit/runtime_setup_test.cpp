#include "runtime/console/console_state.h"
#include "runtime/eval/evaluate.h"
#include "runtime/interp/execute_command.h"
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
    EXPECT_EQ(InkColour, 10);
    EXPECT_EQ(PaperColour, 9);
    EXPECT_EQ(Evaluate(SubstituteVariables(ShortText("RED+FLASHING"))), 132);
}

} // namespace
} // namespace orvan
