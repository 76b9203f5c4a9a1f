// String LET from its plan against string LET on the text path (plan_both_ways.h): where the
// plan can hold, the runs after the first must have come from it.

#include "plan_both_ways.h"
#include "runtime/interp/string_assignment_plan.h"

#include <gtest/gtest.h>

#include <string>

namespace orvan {
namespace {

using StringAssignmentPlanTest = testing::PlanBothWaysTest<StringAssignmentPlanRuns>;
using Case = testing::PlanCase;

const std::string Long255(255, 'x');
const std::string Long200(200, 'y');

TEST_F(StringAssignmentPlanTest, StoresWhatTheTextPathStores)
{
    const Case cases[] = {
        {{{"S$", "abc"}}, "LET S$ = CONCAT$(S$, \"abc\")", {}, 2},
        {{{"S$", "abc"}}, "LET Z$ = CONCAT$(\"x\", S$)", {{"S$", "def"}}, 2},
        {{{"S$", "abc"}}, "LET S$ = CONCAT$(S$, S$)", {}, 2},
        {{{"S$", "abcdefgh"}}, "LET Z$ = LEFT$(S$, 3)", {}, 2},
        {{{"S$", "abcdefgh"}}, "LET Z$ = LEFT$(S$, 30)", {}, 2},
        {{{"S$", "abcdefgh"}}, "LET Z$ = LEFT$(S$, 0)", {}, 2},
        {{{"S$", "abcdefgh"}}, "LET Z$ = LEFT$(S$, -2)", {}, 2},
        {{{"S$", "abcdefgh"}}, "LET Z$ = RIGHT$(S$, 3)", {}, 2},
        {{{"S$", "abcdefgh"}}, "LET S$ = RIGHT$(S$, 7)", {}, 2}, // shorter every run
        {{{"S$", "abcdefgh"}}, "LET Z$ = RIGHT$(S$, 99)", {}, 2},
        {{{"S$", "abcdefgh"}}, "LET Z$ = MID$(S$, 5, 3)", {}, 2},
        {{{"S$", "abcdefgh"}}, "LET Z$ = MID$(S$, 7, 9)", {}, 2},  // beyond the end
        {{{"S$", "abcdefgh"}}, "LET Z$ = MID$(S$, 20, 2)", {}, 2}, // starts beyond the end
        {{{"S$", "abcdefgh"}}, "LET Z$ = MID$(S$, -3, 2)", {}, 2},
        {{{"S$", "abcdefgh"}}, "LET Z$ = MID$(S$, 2, 70000)", {}, 2}, // the low 16 bits
        {{{"S$", ""}}, "LET Z$ = MID$(S$, 1, 1)", {}, 2},
        {{{"S$", "abc"}}, "LET Z$ = S$", {{"S$", ""}}, 2},
        {{}, "LET Z$ = \"hello world\"", {}, 2},
        {{}, "LET Z$ = \"\"", {}, 2},
        {{}, "LET Z$ = CONCAT$(\"ab\", \"cd\")", {}, 2},
        {{{"S$", "a b"}}, "LET Z$ = CONCAT$( S$ , \"c d\" )", {}, 2}, // blanks of the line
        {{{"S$", "abc"}}, "FOO LET Z$ = S$", {}, 2},                  // a skipped word before LET
        {{{"S$", Long200}}, "LET Z$ = LEFT$(S$, 250)", {}, 2},
        // Shapes the plan leaves to the text path, malformed ones with their messages.
        {{{"S$", "abc"}}, "LET Z$ = UCASE$(S$)", {}, 0},
        {{{"S$", "abc"}}, "LET Z$ = CHR$(65)", {}, 0},
        {{{"S$", "abc"}, {"N", "2"}}, "LET Z$ = LEFT$(S$, N)", {}, 0},
        {{{"S$", "abc"}}, "LET Z$ = LEFT$(S$, 1+1)", {}, 0},
        {{{"S$", "abc"}}, "LET Z$ = LEFT$ S$, 1", {}, 0},
        {{{"S$", "abc"}}, "LET Z$ = LEFT$(S$ 1)", {}, 0},
        {{{"S$", "abc"}}, "LET Z$ = CONCAT$(S$, \"a,b\")", {}, 0},
        {{{"S$", "abc"}}, "LET Z$ = CONCAT$(S$, \"a)b\")", {}, 0},
        {{{"S$", "abc"}}, "LET Z$ = \"a$b\"", {}, 0},
        {{{"S$", "abc"}}, "LET Z$ = CONCAT$(S$, \"MID$\")", {}, 0},
        {{{"S$", "abc"}}, "LET Z$ = UNSET$", {}, 0}, // a name never stored
        {{{"S$", "abc"}}, "LET Z$[1] = S$", {}, 0},
        {{{"S$", "abc"}}, "LET Z$ = S$ + \"x\"", {}, 0},
        {{{"S$", "abc"}}, "LET Z$ = EVAL \"S$\"", {}, 0},
    };
    for (const Case& c : cases)
        expect_same_both_ways(c);
}

TEST_F(StringAssignmentPlanTest, NamesThatCanFormInTheTextKeepTheTextPath)
{
    const Case cases[] = {
        // Values that hold names, or the characters of names.
        {{{"A", "7"}, {"S$", "xAx"}}, "LET Z$ = CONCAT$(S$, \"b\")", {}, 0},
        {{{"S$", "abc"}}, "LET Z$ = CONCAT$(S$, \"b\")", {{"S$", "xSx"}}, 0}, // its own letters
        {{{"S$", "abc"}}, "LET Z$ = S$", {{"Q", "1"}, {"S$", "Q"}}, 0},
        {{{"S$", "abc"}}, "LET Z$ = S$", {{"S$", "a\"b"}}, 0},
        {{{"S$", "abc"}}, "LET Z$ = LEFT$(S$, 2)", {{"S$", "a,b"}}, 0},
        {{{"S$", "abc"}}, "LET Z$ = LEFT$(S$, 2)", {{"S$", "a)b"}}, 0},
        {{{"S$", "abc"}}, "LET Z$ = S$", {{"S$", "a$b"}}, 0},
        // Names inside quoted texts and the function's name: replaced there by the text path.
        {{{"B", "7"}, {"S$", "abc"}}, "LET Z$ = CONCAT$(S$, \"ABC\")", {}, 0},
        {{{"S$", "abc"}}, "LET Z$ = CONCAT$(S$, \"XYZ\")", {{"Y", "1"}}, 0}, // created between
        {{{"AT", "1"}, {"S$", "abc"}}, "LET Z$ = CONCAT$(S$, \"b\")", {}, 0},
        {{{"S$", "abc"}, {"3", "1"}}, "LET Z$ = LEFT$(S$, 3)", {}, 0}, // a name of digits
        // Pieces of the expression's names: harmful when older, harmless when younger.
        {{{"S", "1"}, {"S$", "abc"}}, "LET Z$ = S$", {}, 0},
        {{{"S$", "abc"}, {"S", "1"}}, "LET Z$ = S$", {}, 2},
        {{{"AB$", "abc"}}, "LET Z$ = AB$", {{"B$", "zz"}}, 2},
        {{{"B$", "zz"}, {"AB$", "abc"}}, "LET Z$ = AB$", {}, 0},
        // Names with other characters: harmless when the expression lacks one of them.
        {{{"S$", "abc"}}, "LET Z$ = S$", {{"Q[1]", "1"}, {"N.M", "2"}}, 2},
        {{{"S$", "abc"}, {"(S", "1"}}, "LET Z$ = CONCAT$(S$, \"b\")", {}, 0},
    };
    for (const Case& c : cases)
        expect_same_both_ways(c);
}

TEST_F(StringAssignmentPlanTest, TextsPast255CharactersKeepTheTextPath)
{
    const Case cases[] = {
        {{{"S$", Long255}}, "LET Z$ = S$", {}, 0},               // 257 with its quotes
        {{{"S$", std::string(253, 'x')}}, "LET Z$ = S$", {}, 2}, // exactly 255
        // Past 255: the cut takes the ")", the text path writes its message and stores the
        // empty text, from which the later runs stay within 255.
        {{{"S$", Long200}}, "LET S$ = CONCAT$(S$, \"abcdefghijklmnopqrstuvwxyz\")", {}, 1},
        {{{"S$", Long200}, {"R$", Long200}}, "LET Z$ = CONCAT$(S$, R$)", {}, 0},
        {{{"S$", std::string(230, 'x')}}, "LET Z$ = CONCAT$(S$, \"abc\")", {}, 2},
        {{{"S$", std::string(238, 'x')}}, "LET Z$ = CONCAT$(S$, \"abc\")", {}, 2}, // the text is 255
        {{{"S$", std::string(239, 'x')}}, "LET Z$ = CONCAT$(S$, \"abc\")", {}, 0},
        {{{"S$", "abc"}}, "LET Z$ = MID$(S$, 2, 1)", {{"S$", Long255}}, 0},
    };
    for (const Case& c : cases)
        expect_same_both_ways(c);
}

TEST_F(StringAssignmentPlanTest, PlansFollowTheStore)
{
    const Case cases[] = {
        // The target, made by the first run, changed between runs.
        {{{"S$", "abc"}}, "LET Z$ = LEFT$(S$, 2)", {{"Z$", "zzz"}}, 2},
        // A value of the target changing between texts of every length.
        {{{"S$", "abc"}}, "LET S$ = CONCAT$(S$, S$)", {{"S$", "a"}}, 2},
        // A name of the target's kind whose value holds a number form.
        {{{"S$", " 1.0000000000E+00"}}, "LET Z$ = S$", {}, 0},
    };
    for (const Case& c : cases)
        expect_same_both_ways(c);
}

TEST_F(StringAssignmentPlanTest, PlansAreOnlyMadeAndUsedWhilePlansAreOn)
{
    SaveVariable("S$", "ab");
    StatementPlansOn = false;
    ExecuteCommand("LET S$ = CONCAT$(S$, \"c\")");
    StatementPlansOn = true;
    ExecuteCommand("LET S$ = CONCAT$(S$, \"c\")"); // makes the plan
    ExecuteCommand("LET S$ = CONCAT$(S$, \"c\")");
    EXPECT_EQ(StringAssignmentPlanRuns(), 1u);
    StatementPlansOn = false;
    ExecuteCommand("LET S$ = CONCAT$(S$, \"c\")");
    EXPECT_EQ(StringAssignmentPlanRuns(), 1u);
    EXPECT_EQ(LoadVariable("S$").view(), "abcccc");
    ClearVariableStore(); // a new epoch: the plan no longer holds
    SaveVariable("S$", "x");
    ExecuteCommand("LET S$ = CONCAT$(S$, \"c\")");
    EXPECT_EQ(StringAssignmentPlanRuns(), 1u);
    EXPECT_EQ(LoadVariable("S$").view(), "xc");
}

} // namespace
} // namespace orvan
