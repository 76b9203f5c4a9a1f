// LET from its plan against LET on the text path (plan_both_ways.h): where the plan can hold,
// the runs after the first must have come from it.

#include "plan_both_ways.h"
#include "runtime/interp/assignment_plan.h"

#include <gtest/gtest.h>

#include <string>

namespace orvan {
namespace {

using AssignmentPlanTest = testing::PlanBothWaysTest<AssignmentPlanRuns>;
using Case = testing::PlanCase;

const std::string One = " 1.0000000000E+00";
const std::string Five = " 5.0000000000E+00";

TEST_F(AssignmentPlanTest, StoresWhatTheTextPathStores)
{
    const Case cases[] = {
        // The counted loop's LET: the counter a plain integer, the sum a stored form.
        {{{"N", Five}, {"I", "7"}}, "LET N = N + I*2", {{"I", "8"}}, 2},
        {{{"N", "-2.5000000000E+00"}}, "LET N = N*N-N/3", {}, 2}, // no whole number: read again
        {{{"A", " 3.3333333333E-01"}}, "LET Y = A*3", {}, 2},
        {{{"A", " 2.5000000000E-09"}}, "LET Y = A*1 + A*3", {}, 2}, // halves of the ninth decimal
        {{{"A", " 6.6666666667E+10"}}, "LET A = A*1.5", {}, 2},     // past 11 digits, 1e11
        {{{"A", " 9.9999999999E+10"}}, "LET Y = A*1+1", {}, 2},
        {{{"A", " 1.0000000000E+11"}}, "LET Y = A*1", {}, 2},
        {{{"Z", "0"}}, "LET Y = -Z*1", {}, 2}, // negative zero is stored as zero
        {{{"Z", "0"}}, "LET Y = -Z", {}, 2},
        {{{"A", "-32768"}, {"B", "007"}}, "LET Y = A*-B", {}, 2},
        {{{"A", Five}}, "LET Y = 1E-10", {}, 2},
        {{{"A", Five}}, "LET Y = 1E-10*A", {}, 2},
        {{{"A", Five}, {"B", One}}, "LET F = A<B", {{"B", " 9.0000000000E+00"}}, 2},
        {{{"A", Five}, {"B", One}}, "LET F = A >= B + 4", {}, 2},
        {{{"A", Five}}, "LET F = A=5", {}, 2},
        {{}, "LET C = RED * 2 + MCGA_SEGMENT", {}, 2}, // predefined names
        {{{"N", Five}}, "FOO LET N = N + 1", {}, 2},   // a skipped word before LET
        {{{"N", Five}}, "IF N = N THEN LET N = N + 1", {}, 2},
        // Shapes the plan leaves to the text path.
        {{{"N", Five}}, "LET N = SIN(N)", {}, 0},
        {{{"N", Five}}, "LET N = (N+1)*2", {}, 0},
        {{{"N", Five}}, "LET N = N^2", {}, 0},
        {{{"N", Five}}, "LET N = N AND 1", {}, 0},
        {{{"N", Five}}, "LET N = RANDOM(6)", {}, 0},
        {{{"N", Five}}, "LET Q[N] = N", {}, 0},
        {{{"N", Five}}, "LET X = EVAL \"N*2\"", {}, 0},
        {{{"N", Five}}, "LET X = N <> 2", {}, 0},
        {{{"N", Five}}, "LET X = UNKNOWN + N", {}, 0}, // a name not in the store
        {{{"N", Five}}, "LET X = N +", {}, 0},
    };
    for (const Case& c : cases)
        expect_same_both_ways(c);
}

TEST_F(AssignmentPlanTest, NamesThatCanFormInTheTextKeepTheTextPath)
{
    const Case cases[] = {
        // A variable E: every inserted stored form holds an E.
        {{{"E", One}, {"N", Five}}, "LET N = N + 1", {}, 0},
        {{{"N", Five}}, "LET N = N + 1", {{"E", One}}, 0}, // created between runs
        {{{"N", Five}, {"E1", One}}, "LET N = N + 1", {}, 0},
        {{{"N", Five}, {"2", One}}, "LET N = N + 1", {}, 0}, // a name of digits
        // Names that are pieces of others.
        {{{"A", One}, {"AB", Five}}, "LET C = AB + 1", {}, 0},
        {{{"B", One}, {"AB", Five}}, "LET C = AB + 1", {}, 0},
        // Pieces of names that are younger than the names: replaced by then.
        {{{"AB", Five}, {"A", One}}, "LET C = AB + A", {}, 2},
        {{{"AB", Five}, {"A", One}, {"B", One}}, "LET C = A + AB + B", {}, 2},
        {{{"NUM", Five}}, "LET C = NUM + 1", {{"NU", One}}, 2},
        {{{"RATE", Five}}, "LET C = RATE * 2", {{"AT", One}}, 2},
        {{{"N", Five}}, "LET C = N * MCGA_SEGMENT", {}, 2},
        // Names with operators in them, which span a name and what stands around it.
        {{{"N", Five}, {"I", One}, {"N+I", " 7.0000000000E+00"}}, "LET C = N+I", {}, 0},
        {{{"N", Five}, {"0+I", " 7.0000000000E+00"}, {"I", One}}, "LET C = N+I", {}, 0},
        {{{"N", Five}, {"I", One}}, "LET C = N*I", {{"*I", One}}, 0},
        // Names that cannot occur: the plan holds.
        {{{"N", Five}, {"I", One}, {"IN", "3"}}, "LET X = N+I", {}, 2},
        {{{"N", Five}, {"I", One}}, "LET X = N+I*2", {{"N2", "3"}, {"Q$", "TEXT"}, {"NX", "1"}}, 2},
        {{{"N", Five}}, "LET X = N+1", {{"Q[1]", "1"}, {"NN$", "N"}}, 2},
    };
    for (const Case& c : cases)
        expect_same_both_ways(c);
}

TEST_F(AssignmentPlanTest, ValuesThatAreNoNumberFormKeepTheTextPath)
{
    // The later runs take the text path while a value is no number form.
    const Case cases[] = {
        {{{"N", Five}}, "LET X = N*2", {{"N", "HELLO"}}, 0},
        {{{"N", Five}}, "LET X = N*2", {{"N", ""}}, 0},
        {{{"N", Five}}, "LET X = N*2", {{"N", " 5.0"}}, 0},
        {{{"N", Five}}, "LET X = N*2", {{"N", "1E5"}}, 0},
        {{{"N", Five}}, "LET X = N*2", {{"N", "1234567890123456"}}, 0}, // 16 digits
        {{{"N", Five}}, "LET X = N*2", {{"N", "5 "}}, 0},
        {{{"N", Five}}, "LET N = N*2", {{"N", "HELLO"}}, 1},             // the second run stores a number
        {{{"N", Five}}, "LET X = N*2", {{"N", "-0"}}, 0},                // a zero with a sign
        {{{"N", Five}}, "LET X = N*2", {{"N", " 9.9999999999E+99"}}, 2}, // reads as 0 both ways
    };
    for (const Case& c : cases)
        expect_same_both_ways(c);
}

TEST_F(AssignmentPlanTest, StepsThatEndTheProgramFaultAsTheTextPathDoes)
{
    const Case cases[] = {
        {{{"X", " 1.0000000000E+30"}}, "LET Y = X*X*X", {}, 0},      // overflow: 205
        {{{"X", " 1.0000000000E+20"}}, "LET X = X*1E10", {}, 1},     // the second run overflows
        {{{"X", Five}, {"Z", "0"}}, "LET Y = X/Z", {}, 0},           // division by zero: 200
        {{{"X", Five}, {"Z", One}}, "LET Y = X/Z", {{"Z", "0"}}, 0}, // zero between runs
        {{{"X", " 1.7000000000E+38"}}, "LET Y = X+X", {}, 0},
    };
    for (const Case& c : cases)
        expect_same_both_ways(c);
}

TEST_F(AssignmentPlanTest, LengthsOfStringsCountAsTheTextPathCounts)
{
    const std::string Long255(255, 'x');
    const Case cases[] = {
        {{{"V", Five}, {"S$", "abc"}}, "LET V = V + LEN(S$)", {{"S$", "abcdef"}}, 2},
        {{{"N", Five}, {"S$", "abc"}}, "LET N = N + LEN(S$)", {}, 0}, // N is replaced inside LEN
        {{{"S$", "abc"}, {"W$", "de"}}, "LET Q = Q + LEN(W$) + LEN(S$)", {}, 2},
        {{{"S$", ""}}, "LET X = LEN(S$)", {}, 2}, // LEN of empty
        {{{"S$", "abc"}}, "LET X = LEN(S$) * LEN(S$) - 1", {}, 2},
        {{{"S$", "abc"}}, "LET X = LEN(S$) > 2", {}, 2},
        {{{"S$", std::string(248, 'x')}}, "LET X = LEN(S$)", {}, 2}, // the text is 255
        {{{"S$", std::string(249, 'x')}}, "LET X = LEN(S$)", {}, 0}, // cut by the substitution
        {{{"S$", Long255}}, "LET X = LEN(S$)", {}, 0},
        {{{"S$", "ab"}, {"V", Five}}, "LET V = V + LEN(S$)", {{"V", "abc"}}, 1}, // V a text once
        // Values the evaluator does not simply count, or that hold names.
        {{{"S$", "a b"}}, "LET X = LEN(S$)", {}, 0},
        {{{"S$", "a\"b"}}, "LET X = LEN(S$)", {}, 0},
        {{{"S$", "a(b"}}, "LET X = LEN(S$)", {}, 0},
        {{{"S$", "a<b"}}, "LET X = LEN(S$)", {}, 0},
        {{{"S$", "error"}}, "LET X = LEN(S$)", {}, 0},
        {{{"S$", "xRandom(9)"}}, "LET X = LEN(S$)", {}, 0},
        {{{"S$", "asc"}}, "LET X = LEN(S$)", {}, 0},
        {{{"S$", "abc"}}, "LET X = LEN(S$)", {{"S$", "aXb"}}, 0}, // X is a stored name
        {{{"S$", "abc"}}, "LET X = LEN(S$)", {{"S$", "q$"}}, 0},
        // Names in the expression's LEN and names older than the name under LEN.
        {{{"S", One}, {"S$", "abc"}}, "LET X = LEN(S$)", {}, 0},
        {{{"S$", "abc"}, {"S", One}}, "LET X = LEN(S$)", {}, 2},
        {{{"S$", "abc"}}, "LET X = LEN(S$)", {{"EN", One}}, 0},
        {{{"S$", "abc"}}, "LET X = LEN(S$)", {{"L", One}}, 0},
        {{{"S$", "abc"}}, "LET X = LEN(S$)", {{"LENGTH", One}}, 2},
        // Shapes the plan leaves to the text path.
        {{{"S$", "abc"}}, "LET X = LEN(\"abc\")", {}, 0},
        {{{"S", "abc"}}, "LET X = LEN(S)", {}, 0},
        {{{"S$", "abc"}}, "LET X = LEN(S$", {}, 0},
        {{{"S$", "abc"}}, "LET X = LEN S$", {}, 0},
        {{{"S$", "abc"}}, "LET X = LEN(S$)2", {}, 0},
    };
    for (const Case& c : cases)
        expect_same_both_ways(c);
}

// More lines than the prepared-line cache holds, run again and again: lines take each other's
// entries and plans, and every store must still be the text path's.
TEST_F(AssignmentPlanTest, LinesThatTakeEachOthersPlansStoreWhatTheTextPathStores)
{
    auto run_lines = [](bool plans) {
        InitRuntime();
        StatementPlansOn = plans;
        for (int round = 0; round < 3; ++round) {
            for (int k = 0; k < 300; ++k) {
                std::string name = "V" + std::to_string(1000 + k % 120); // none inside another
                ExecuteCommand(ShortText("LET " + name + " = " + name + " * 3 / 2 + " + std::to_string(k)));
            }
        }
        testing::PlanOutcome outcome;
        for (int slot = 0; slot <= LastVariable; ++slot)
            outcome.slots.push_back(std::string(VariableNames[static_cast<std::size_t>(slot)].view()) + "=" +
                                    std::string(VariableValue(slot).view()));
        outcome.plan_runs = AssignmentPlanRuns();
        StatementPlansOn = true;
        return outcome;
    };
    testing::PlanOutcome text = run_lines(false);
    testing::PlanOutcome planned = run_lines(true);
    EXPECT_EQ(planned.slots, text.slots);
    EXPECT_GT(planned.plan_runs, 0u);
}

TEST_F(AssignmentPlanTest, PlansAreOnlyMadeAndUsedWhilePlansAreOn)
{
    SaveVariable("N", Five);
    StatementPlansOn = false;
    ExecuteCommand("LET N = N + 1");
    StatementPlansOn = true;
    ExecuteCommand("LET N = N + 1"); // makes the plan
    ExecuteCommand("LET N = N + 1");
    EXPECT_EQ(AssignmentPlanRuns(), 1u);
    StatementPlansOn = false;
    ExecuteCommand("LET N = N + 1");
    EXPECT_EQ(AssignmentPlanRuns(), 1u);
    EXPECT_EQ(LoadVariable("N").view(), " 9.0000000000E+00");
}

} // namespace
} // namespace orvan
