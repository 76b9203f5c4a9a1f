// IF from its plan against IF on the text path: the same lines run both ways, from the same
// start, must leave the same output, store, error state, words left to the scanner, random
// seed and keyboard queue after every line.

#include "runtime/base/error_state.h"
#include "runtime/eval/random_generator.h"
#include "runtime/interp/execute_command.h"
#include "runtime/interp/scanner.h"
#include "runtime/interp/statement_plans.h"
#include "runtime/platform/keyboard.h"
#include "runtime/shell/runtime_setup.h"
#include "runtime/vars/variable_store.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace orvan {
namespace {

class IfPlanTest : public testing::RuntimeTest {
  protected:
    void TearDown() override
    {
        StatementPlansOn = m_plans_before;
        RuntimeTest::TearDown();
    }

    // Everything a line leaves behind that a program, the screen or a later line can see.
    std::string observed()
    {
        std::string seen = "output:" + display.output + "\nstore:";
        for (int slot = 0; slot <= LastVariable; ++slot) {
            seen += VariableNames[static_cast<std::size_t>(slot)].view();
            seen += '=';
            seen += VariableValue(slot).view();
            seen += ';';
        }
        seen += "\nerror:" + std::to_string(ErrorFlag) + std::string(ErrorMessage.view());
        // What an enclosing line reads on from: the scanner's text from ScanPos. A line run from
        // its plans leaves the text before ScanPos as it found it, where the text path has put
        // its own line there; nothing reads it before the next line's scan replaces it.
        const int left = ScanPos <= CurrentLine.length() ? ScanPos - 1 : CurrentLine.length();
        seen +=
            "\nscan:" + std::string(CurrentLine.view().substr(static_cast<std::size_t>(std::max(left, 0))));
        seen += "\nseed:" + std::to_string(RandomSeed) + " depth:" + std::to_string(CommandDepth);
        seen += "\nkeys:";
        while (platform::key_waiting())
            seen += static_cast<char>(platform::read_key());
        display.output.clear();
        return seen;
    }

    // From a fresh runtime with the given switch: the setup lines, then every line in turn with
    // keys waiting before it; what each line left, one after the other.
    std::vector<std::string> run(bool plans, const std::vector<std::string>& setup,
                                 const std::vector<std::string>& lines)
    {
        platform::clear_keys();
        InitRuntime();
        display.output.clear();
        StatementPlansOn = plans;
        for (const std::string& line : setup)
            ExecuteCommand(ShortText(line));
        std::vector<std::string> seen;
        for (const std::string& line : lines) {
            platform::push_keys("xyz");
            ExecuteCommand(ShortText(line));
            seen.push_back(line + "\n" + observed());
        }
        return seen;
    }

    void expect_same_both_ways(const std::vector<std::string>& setup, const std::vector<std::string>& lines)
    {
        const std::vector<std::string> text_path = run(false, setup, lines);
        const std::vector<std::string> planned = run(true, setup, lines);
        ASSERT_EQ(planned.size(), text_path.size());
        for (std::size_t i = 0; i < planned.size(); ++i)
            ASSERT_EQ(planned[i], text_path[i]) << "after line " << i;
    }

  private:
    bool m_plans_before = StatementPlansOn;
};

// Each line runs four times, so the later runs take the plan the first one made, with the
// values its condition reads changed in between.
TEST_F(IfPlanTest, IfLinesGiveWhatTheTextPathGives)
{
    const std::vector<std::string> setup = {
        "LET K = 1",
        "LET J = 2",
        "LET S$ = \"THEN\"",
        "LET T$ = \"A ELSE B\"",
        "LET C$ = \"IF K = 1 THEN PRINT 5 ELSE PRINT 6\"",
    };
    struct Case {
        std::string_view name;
        std::string_view line;
    };
    const Case cases[] = {
        {"then and else", "IF K = 1 THEN PRINT \"ONE\" ELSE PRINT \"OTHER\""},
        {"every comparison", "IF K >= 1 THEN IF K <= 2 THEN IF K <> 3 THEN IF J > K THEN PRINT J"},
        {"nested, else of the outermost", "IF K = 1 THEN IF J = 3 THEN PRINT 1 ELSE PRINT 2"},
        {"nested twelve deep",
         "IF K=1 THEN IF K=1 THEN IF K=1 THEN IF K=1 THEN IF K=1 THEN IF K=1 THEN IF K=1 THEN IF K=1 "
         "THEN IF K=1 THEN IF K=1 THEN IF K=1 THEN IF K=1 THEN PRINT K ELSE PRINT J"},
        {"without THEN", "IF K = 1 PRINT 1"},
        {"without THEN, in the then-part", "IF K = 1 THEN IF J = 2 PRINT 1 : PRINT 3"},
        {"no comparison", "IF K THEN PRINT 1 ELSE PRINT 2"},
        {"THEN in a literal", "IF S$ = \"THEN\" THEN PRINT \"ELSE\" ELSE PRINT \"NO\""},
        {"ELSE in a literal", "IF T$ = \"A ELSE B\" THEN PRINT T$ ELSE PRINT \"X ELSE Y\""},
        {"THEN inside a name", "IF KTHEN = 0 THEN PRINT 4"},
        {"strings compared", "IF S$ < \"THENX\" THEN PRINT \"SHORTER\" ELSE PRINT \"NOT\""},
        {"IF in RUN", "RUN C$"},
        {"RUN in a then-part", "IF K = 1 THEN RUN C$ ELSE PRINT 0"},
        {"changes what it reads", "IF K < 3 THEN LET K = K+1 ELSE LET K = 1"},
        {"changes a string it reads", "IF S$ = \"THEN\" THEN LET S$ = \"ELSE\" ELSE LET S$ = \"THEN\""},
        {"a failing then-part goes on", "IF 1 = 1 THEN LET X 5 : PRINT 7"},
        {"an IF after a failing statement", "IF 1 = 1 THEN LET X 5 IF J = 2 THEN PRINT 8 ELSE PRINT 9"},
        {"IF after other words", "FOO IF J = 2 THEN PRINT J"},
        // After the failing statement the line goes on in the then-part's text: the LET there
        // runs for the outer line's entry while the scanner holds another entry's text.
        {"a LET after a failing then-part statement", "IF 1 = 1 THEN LET X 5 : LET J = J+2"},
        {"an IF after a failing then-part statement", "IF 1 = 1 THEN LET X 5 : IF J > 1 THEN LET J = J+2"},
        {"INK takes the word IF", "INK IF IF J = 2 THEN PRINT 6"},
        {"the keyboard in the parts", "IF KEYPRESSED = 1 THEN PRINT INKEY$ ELSE PRINT 0"},
        {"a new name in the then-part", "IF K > 0 THEN LET N = K"},
        {"RANDOM in the condition", "IF RANDOM > 100 THEN PRINT 1 ELSE PRINT 2"},
        {"an empty else-part", "IF K = 9 THEN PRINT 1 ELSE"},
        {"separators", "IF K = 1 THEN PRINT 1 ; 2 , 3 : PRINT 4"},
        {"lower case", "if k = 1 then print \"a,b\" else print \"c\""},
        // Lines that are one LET or one IF run from their plans without the scanner: the poll
        // of their pass comes first, and what they store changes what the next run reads.
        {"a LET line reads the poll", "LET N = KEYPRESSED*10 + J"},
        {"a string LET line reads the poll", "LET W$ = CONCAT$(INKEY$, S$)"},
        {"a nested LET turns its counter into a fraction", "IF K < 5 THEN LET K = K+1/3 ELSE LET K = 1"},
        {"a nested LET past the stored form's whole numbers",
         "IF K > 0 THEN LET K = K*1000+7 ELSE LET K = 1"},
        {"a nested LET polls in its own pass", "IF J > 0 THEN LET J = J+KEYPRESSED ELSE LET J = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line(c.line);
        expect_same_both_ways(setup, {line, line, "LET J = J+1", line, line});
    }
}

// A line that runs itself through IF and RUN ends at the nesting limit, whichever of the two
// the limit meets.
TEST_F(IfPlanTest, TheDepthLimitIsTheSameBothWays)
{
    const std::vector<std::string> setup = {"LET R$ = \"IF 1 = 1 THEN RUN R$\""};
    expect_same_both_ways(setup, {"RUN R$", "IF 1 = 1 THEN RUN R$", "RUN R$", "PRINT 1"});
}

// A part without words is refused at the nesting limit as any other nested line is. R$ runs
// itself while its pass finds a key: each level's pass takes one key, so the count of keys
// typed decides the level whose IF finds none and runs its empty else-part, and the counts
// around the limit put that IF just below it, at it and above it. Every count runs the line
// twice, the second run from the plans the first made.
TEST_F(IfPlanTest, AnEmptyPartMeetsTheDepthLimitAsTheTextPathDoes)
{
    const auto run_with_keys = [this](bool plans, std::size_t keys) {
        platform::clear_keys();
        InitRuntime();
        display.output.clear();
        StatementPlansOn = plans;
        SaveVariable("R$", "IF KEYPRESSED = 1 THEN RUN R$");
        std::vector<std::string> seen;
        for (int run = 0; run < 2; ++run) {
            platform::push_keys(std::string(keys, 'k'));
            ResetErrorState();
            ExecuteCommand("RUN R$");
            seen.push_back(observed());
        }
        return seen;
    };
    for (std::size_t keys : {996u, 997u, 998u, 999u, 1000u, 1001u}) {
        SCOPED_TRACE(keys);
        EXPECT_EQ(run_with_keys(true, keys), run_with_keys(false, keys));
    }
}

// Random IF lines, many more than the prepared-line cache holds, in random order: entries are
// taken over while their lines' plans and the links to their nested lines are kept.
TEST_F(IfPlanTest, RandomIfLinesAgreeWhileTheCacheTurnsOver)
{
    std::mt19937 random(20270101);
    auto pick = [&](std::initializer_list<std::string_view> choices) {
        std::uniform_int_distribution<std::size_t> index(0, choices.size() - 1);
        return std::string(*(choices.begin() + static_cast<std::ptrdiff_t>(index(random))));
    };
    auto condition = [&] {
        return pick({"A", "B", "C", "A+B", "1", "C$"}) + pick({" = ", " < ", " >= ", " <> ", ""}) +
               pick({"0", "1", "2", "B", "\"X\"", "C$"});
    };
    auto part = [&] {
        return pick({"LET A = A+1", "LET B = A-B", "PRINT A ; B", "LET C$ = \"X\"", "LET C$ = C$",
                     "LET X 5 : PRINT 7", "FOO"});
    };
    std::vector<std::string> pool;
    for (int i = 0; i < 400; ++i) {
        std::string line;
        for (int depth = std::uniform_int_distribution<int>(1, 4)(random); depth > 0; --depth)
            line += "IF " + condition() + " THEN ";
        line += part();
        if (random() % 2)
            line += " ELSE " + part();
        line += std::string(static_cast<std::size_t>(random() % 3), ' '); // more distinct lines
        pool.push_back(line);
    }
    std::vector<std::string> lines;
    std::uniform_int_distribution<std::size_t> from_pool(0, pool.size() - 1);
    for (int i = 0; i < 3000; ++i)
        lines.push_back(i % 50 == 0 ? "LET A = 0" : pool[from_pool(random)]);
    expect_same_both_ways({"LET A = 0", "LET B = 1", "LET C$ = \"X\""}, lines);
}

} // namespace
} // namespace orvan
