// IF's condition from its plan against the text path (plan_both_ways.h): where the plan can
// hold, the runs after the first must have been decided from it.

#include "plan_both_ways.h"
#include "runtime/interp/condition_plan.h"

#include <gtest/gtest.h>

#include <string>

namespace orvan {
namespace {

using ConditionPlanTest = testing::PlanBothWaysTest<ConditionPlanRuns>;
using Case = testing::PlanCase;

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
