// IF's condition from its plan against the text path: the same line run from a store set up
// the same way, with plans on and with plans off, must leave every slot with the same name and
// value, write the same output and leave the same error state and fault; and where the plan
// can hold, the runs after the first must have come from it.

#include "runtime/base/arithmetic_fault.h"
#include "runtime/base/error_state.h"
#include "runtime/interp/condition_plan.h"
#include "runtime/interp/execute_command.h"
#include "runtime/interp/statement_plans.h"
#include "runtime/shell/runtime_setup.h"
#include "runtime/vars/variable_store.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace orvan {
namespace {

using Saves = std::vector<std::pair<std::string, std::string>>;

struct Case {
    Saves store;             // saved in this order before the first run
    std::string line;        // run three times
    Saves between;           // saved after the first run
    std::uint64_t plan_runs; // of the two later runs, those decided from a plan
};

struct Outcome {
    std::vector<std::string> slots; // name and value of every slot after each run
    std::vector<int> faults;
    std::string output;
    bool error_flag = false;
    std::string error_message;
    std::uint64_t plan_runs = 0;
};

class ConditionPlanTest : public testing::RuntimeTest {
  protected:
    Outcome run(const Case& c, bool plans)
    {
        InitRuntime();
        display.output.clear();
        StatementPlansOn = plans;
        Outcome outcome;
        for (const auto& [name, value] : c.store)
            SaveVariable(name, value);
        for (int pass = 0; pass < 3; ++pass) {
            if (pass == 1)
                for (const auto& [name, value] : c.between)
                    SaveVariable(name, value);
            FaultCapture capture;
            ExecuteCommand(ShortText(c.line));
            outcome.faults.push_back(capture.code());
            for (int slot = 0; slot <= LastVariable; ++slot) {
                auto at = static_cast<std::size_t>(slot);
                outcome.slots.push_back(std::string(VariableNames[at].view()) + "=" +
                                        std::string(VariableValues[at].view()));
            }
        }
        outcome.output = display.output;
        outcome.error_flag = ErrorFlag;
        outcome.error_message = std::string(ErrorMessage.view());
        outcome.plan_runs = ConditionPlanRuns();
        StatementPlansOn = true;
        return outcome;
    }

    void expect_same_both_ways(const Case& c)
    {
        SCOPED_TRACE(c.line);
        Outcome text = run(c, false);
        Outcome planned = run(c, true);
        EXPECT_EQ(text.plan_runs, 0u);
        EXPECT_EQ(planned.slots, text.slots);
        EXPECT_EQ(planned.faults, text.faults);
        EXPECT_EQ(planned.output, text.output);
        EXPECT_EQ(planned.error_flag, text.error_flag);
        EXPECT_EQ(planned.error_message, text.error_message);
        EXPECT_EQ(planned.plan_runs, c.plan_runs);
    }
};

const std::string One = " 1.0000000000E+00";
const std::string Five = " 5.0000000000E+00";

TEST_F(ConditionPlanTest, DecidesAsTheTextPathDecides)
{
    const Case cases[] = {
        {{{"S$", "abcdefgh"}}, "IF LEN(S$) > 6 THEN LET S$ = RIGHT$(S$, 5)", {}, 2},
        {{{"S$", ""}}, "IF LEN(S$) = 0 THEN PRINT \"empty\" ELSE PRINT \"full\"", {{"S$", "ab"}}, 2},
        {{{"V", Five}}, "IF V < 7 THEN LET V = V + 1 ELSE PRINT V", {}, 2},
        {{{"V", Five}, {"W", "3"}}, "IF V*2 >= W+7 THEN PRINT \"yes\" ELSE PRINT \"no\"", {{"W", "4"}}, 2},
        {{{"V", Five}}, "IF V <= 5 THEN PRINT \"le\"", {}, 2},
        {{{"V", Five}}, "IF V=5 THEN PRINT \"eq\"", {{"V", "5"}}, 2},
        {{{"V", Five}}, "IF -V > -6 THEN PRINT \"gt\"", {}, 2},
        {{{"V", Five}, {"S$", "abc"}}, "IF V + LEN(S$) > 7 THEN PRINT \"long\"", {}, 2},
        {{{"V", Five}}, "FOO IF V < 9 THEN PRINT \"after a word\"", {}, 2},
        {{{"V", Five}}, "IF V < 9 THEN IF V > 2 THEN PRINT \"both\"", {}, 4}, // two conditions
        {{{"K", "7"}}, "IF K & 1 = 1 THEN PRINT \"odd\" ELSE PRINT \"even\"", {{"K", "8"}}, 2},
        {{{"K", "-3"}}, "IF K AND 1 THEN PRINT \"x\"", {}, 0}, // AND is rewritten in the text
        {{{"K", Five}}, "IF K | 2 = 7 THEN PRINT \"seven\"", {{"K", "-6"}}, 2},
        {{{"K", Five}}, "IF 2 | K = 7 THEN PRINT \"seven\"", {{"K", "-0"}}, 0}, // a zero with a sign
        // Values and names the plan leaves to the text path.
        {{{"V", Five}}, "IF V < 9 THEN PRINT V", {{"V", "abc"}}, 0},
        {{{"S$", "a<b"}}, "IF LEN(S$) > 1 THEN PRINT \"x\"", {}, 0},
        {{{"S$", "a=b"}}, "IF LEN(S$) = 3 THEN PRINT \"x\"", {}, 0},
        {{{"N", Five}, {"S$", "abc"}}, "IF LEN(S$) > N THEN PRINT \"x\"", {}, 0}, // N inside LEN
        {{{"E", One}, {"V", Five}}, "IF V > 1 THEN PRINT \"x\"", {}, 0},
        {{{"V", Five}}, "IF V > 1 THEN PRINT \"x\"", {{"E", One}}, 0},
        // Faults and shapes the plan leaves to the text path.
        {{{"V", Five}, {"Z", "0"}}, "IF V/Z > 1 THEN PRINT \"x\"", {}, 0},
        {{{"V", Five}}, "IF V*1E30*1E30 > 1 THEN PRINT \"x\"", {}, 0},
        {{{"V", " 3.0000000000E+09"}}, "IF V & 1 = 1 THEN PRINT \"x\"", {}, 0}, // beyond 32 bits
        {{{"V", Five}}, "IF V <> 5 THEN PRINT \"ne\"", {}, 0},
        {{{"V", Five}}, "IF V THEN PRINT \"none\"", {}, 0},
        {{{"V", Five}}, "IF (V) > 1 THEN PRINT \"x\"", {}, 0},
        {{{"V", Five}}, "IF V > 1 PRINT \"no then\"", {}, 0},
        {{{"V", Five}}, "IF V > 1 = 1 THEN PRINT \"x\"", {}, 0},
        {{{"S$", "abc"}}, "IF S$ = \"abc\" THEN PRINT \"same\"", {}, 0},
    };
    for (const Case& c : cases)
        expect_same_both_ways(c);
}

TEST_F(ConditionPlanTest, PlansAreOnlyMadeAndUsedWhilePlansAreOn)
{
    SaveVariable("V", Five);
    StatementPlansOn = false;
    ExecuteCommand("IF V > 1 THEN LET V = V - 1");
    StatementPlansOn = true;
    ExecuteCommand("IF V > 1 THEN LET V = V - 1"); // makes the plan
    ExecuteCommand("IF V > 1 THEN LET V = V - 1");
    EXPECT_EQ(ConditionPlanRuns(), 1u);
    StatementPlansOn = false;
    ExecuteCommand("IF V > 1 THEN LET V = V - 1");
    EXPECT_EQ(ConditionPlanRuns(), 1u);
    EXPECT_EQ(LoadVariable("V").view(), " 1.0000000000E+00");
}

} // namespace
} // namespace orvan
