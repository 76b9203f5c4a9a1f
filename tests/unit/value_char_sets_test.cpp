// What the store knows of the characters of a value (variable_store.h: ValueCharSets) lets the
// string LET and LEN plans pass a value without looking at it. Every writer must make the
// store forget it, and a plan that writes must tell a set holding every character it wrote:
// a value that holds a name, a quote, a bracket, "$", a blank or a rewritten word, written
// between two runs of the plans by any writer, must send the next run to the text path, and
// every run must leave what the text path leaves.

#include "runtime/base/error_state.h"
#include "runtime/interp/assignment_plan.h"
#include "runtime/interp/execute_command.h"
#include "runtime/interp/file_slots.h"
#include "runtime/interp/statement_plans.h"
#include "runtime/interp/string_assignment_plan.h"
#include "runtime/platform/console.h"
#include "runtime/shell/call_site_slots.h"
#include "runtime/shell/runtime_setup.h"
#include "runtime/shell/store_dump.h"
#include "runtime/vars/variable_store.h"
#include "runtime_fixture.h"
#include "scratch_folder.h"
#include "scripted_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

namespace orvan {
namespace {

// The names every case stores first; their characters are barred from values.
void store_names()
{
    SaveVariable("Q", "7");
    SaveVariable("U$", "abc");
    SaveVariable("S$", "abc");
}

// The plans under test: one string LET and one LEN, each reading S$.
constexpr std::string_view StringLine = "LET Z$ = CONCAT$(S$, \"b\")";
constexpr std::string_view LengthLine = "LET K = LEN(S$) + 1";

struct Runs {
    std::uint64_t string_plans = 0;
    std::uint64_t length_plans = 0;
};

Runs plan_runs()
{
    return {StringAssignmentPlanRuns(), AssignmentPlanRuns()};
}

void run_both_lines()
{
    ExecuteCommand(ShortText(StringLine));
    ExecuteCommand(ShortText(LengthLine));
}

class ValueCharSetsTest : public testing::RuntimeTest {
  protected:
    void TearDown() override
    {
        CloseAllFileSlots();
        platform::install_display(&display);
        RuntimeTest::TearDown();
    }

    testing::ScratchFolder folder{"orvan-chars"};
};

struct Writer {
    const char* what;
    std::function<void(const std::string&)> write; // gives S$ the value
    bool takes_quotes = true;                      // false when it cannot write a quote
};

struct Value {
    std::string text;
    bool string_plan; // the string LET may take it from its plan
    bool length_plan; // LEN may
};

TEST_F(ValueCharSetsTest, EveryWriterMakesTheNextRunLookAtTheValue)
{
    testing::ScriptedStream input;
    const Writer writers[] = {
        {"SaveVariable", [](const std::string& v) { SaveVariable("S$", v); }},
        {"SaveVariable, remembered",
         [](const std::string& v) {
             RememberedSlot remembered{};
             SaveVariable(remembered, "S$", "abc");
             SaveVariable(remembered, "S$", v);
         }},
        {"LET from the text path",
         [](const std::string& v) {
             SaveVariable("U$", v);
             StatementPlansOn = false;
             ExecuteCommand("LET S$ = U$");
             StatementPlansOn = true;
         },
         false},
        {"LET from its plan (made while the store was clean)",
         [](const std::string& v) {
             SaveVariable("U$", v);
             ExecuteCommand("LET S$ = U$");
         },
         false},
        {"an element, copied by LET",
         [](const std::string& v) {
             SaveVariable("E$[1]", v);
             ExecuteCommand("LET S$ = E$[1]");
         },
         false},
        {"INPUT",
         [this, &input](const std::string& v) {
             input.lines.push_back("\"" + v + "\"");
             platform::install_display(&input);
             ExecuteCommand("INPUT S$");
             platform::install_display(&display);
         },
         false},
        {"READ",
         [](const std::string& v) {
             std::ofstream("VALUE.TXT", std::ios::binary) << v << "\r\n";
             ExecuteCommand("OPEN \"VALUE.TXT\" FOR INPUT AS 3");
             ExecuteCommand("READ 3, S$");
             ExecuteCommand("CLOSE 3");
         }},
        {"the binding's save at its call site",
         [](const std::string& v) {
             static const ShortText name("S$");
             SaveVariableAtSite(name, "abc"); // the site remembers its slot
             SaveVariableAtSite(name, v);
         }},
    };
    const Value values[] = {
        {"xyz", true, true},      {"xQx", false, false}, // a stored name forms in the text
        {"x$x", false, false},                           // "$", and a character of S$
        {"x\"x", false, false},                          // the quotes would no longer pair
        {"x(x", false, false},                           // a bracket
        {"a b", true, false},                            // a blank splits LEN's text
        {"terror", true, false},                         // LEN's text upper-cased holds ERROR
        {"cascade", true, false}, {"random", true, false},
        {"rose", true, true},  // the words' letters, no word
        {"basic", true, true}, // all the letters of ASC, not the word
    };
    for (const Writer& writer : writers) {
        for (const Value& value : values) {
            if (value.text.find('"') != std::string::npos && !writer.takes_quotes)
                continue;
            SCOPED_TRACE(std::string(writer.what) + ": " + value.text);
            std::string stores[2];
            for (bool plans : {false, true}) {
                InitRuntime();
                StatementPlansOn = plans;
                store_names();
                ExecuteCommand("LET S$ = U$");
                run_both_lines(); // makes the plans
                run_both_lines(); // from the plans: the store learns the characters of S$
                ASSERT_EQ(LoadVariable("S$").view(), "abc");
                writer.write(value.text);
                ASSERT_EQ(LoadVariable("S$").view(), value.text);
                Runs before = plan_runs();
                run_both_lines();
                Runs after = plan_runs();
                EXPECT_FALSE(ErrorFlag) << ErrorMessage.view();
                stores[plans] = StoreDumpText();
                if (plans) {
                    EXPECT_EQ(after.string_plans - before.string_plans, value.string_plan ? 1u : 0u);
                    EXPECT_EQ(after.length_plans - before.length_plans, value.length_plan ? 1u : 0u);
                }
                StatementPlansOn = true;
            }
            EXPECT_EQ(stores[1], stores[0]);
        }
    }
}

// A number waiting for its text (a counter's save) is a write as well: its text is written
// before anything is known of its characters. A name "-" bars the sign from the string LET's
// values (and leaves LEN to the text path, as a name of number characters).
TEST_F(ValueCharSetsTest, ACounterSavedOverAKnownValueIsLookedAt)
{
    static const ShortText name("S$");
    for (int counter : {-3, 6}) {
        SCOPED_TRACE(counter);
        std::string stores[2];
        for (bool plans : {false, true}) {
            InitRuntime();
            StatementPlansOn = plans;
            SaveIntegerAtSite(name, 0); // the site remembers its slot
            store_names();
            SaveVariable("-", "1");
            run_both_lines();
            run_both_lines();
            SaveIntegerAtSite(name, static_cast<std::int16_t>(counter));
            Runs before = plan_runs();
            run_both_lines();
            Runs after = plan_runs();
            if (plans) {
                EXPECT_EQ(after.string_plans - before.string_plans, counter > 0 ? 1u : 0u);
            }
            stores[plans] = StoreDumpText();
            StatementPlansOn = true;
        }
        EXPECT_EQ(stores[1], stores[0]);
    }
}

// A string LET from its plan tells the characters of its operands, literals included: LEN of
// what it wrote must still see them.
TEST_F(ValueCharSetsTest, PlansTellEveryCharacterTheyWrite)
{
    struct Case {
        std::string writer; // a string LET of S$
        bool length_plan;   // LEN may take what it wrote
    };
    const Case cases[] = {
        {"LET S$ = CONCAT$(U$, \"xy\")", true},
        {"LET S$ = CONCAT$(U$, \"x y\")", false},
        {"LET S$ = CONCAT$(\"x y\", U$)", false},
        {"LET S$ = CONCAT$(\"err\", \"or\")", false},
        {"LET S$ = \"a<b\"", false},
        {"LET S$ = LEFT$(\"x=y\", 1)", true}, // the set holds more, the look at the value passes
        {"LET S$ = MID$(U$, 2, 1)", true},
        {"LET S$ = RIGHT$(S$, 2)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        std::string stores[2];
        for (bool plans : {false, true}) {
            InitRuntime();
            StatementPlansOn = plans;
            store_names();
            for (int pass = 0; pass < 3; ++pass) {
                Runs before = plan_runs();
                ExecuteCommand(ShortText(c.writer));
                ExecuteCommand(ShortText(LengthLine));
                Runs after = plan_runs();
                if (plans && pass == 2) {
                    EXPECT_EQ(after.string_plans - before.string_plans, 1u);
                    EXPECT_EQ(after.length_plans - before.length_plans, c.length_plan ? 1u : 0u);
                }
            }
            stores[plans] = StoreDumpText();
            StatementPlansOn = true;
        }
        EXPECT_EQ(stores[1], stores[0]);
    }
}

// A string LET whose target is one of its operands reads the operand before it is overwritten.
TEST_F(ValueCharSetsTest, TargetsThatAreOperands)
{
    const std::string lines[] = {
        "LET S$ = CONCAT$(S$, U$)",     "LET S$ = CONCAT$(U$, S$)", "LET S$ = CONCAT$(S$, S$)",
        "LET S$ = CONCAT$(\"xy\", S$)", "LET S$ = RIGHT$(S$, 4)",   "LET S$ = MID$(S$, 2, 5)",
        "LET S$ = LEFT$(S$, 7)",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        std::string stores[2];
        for (bool plans : {false, true}) {
            InitRuntime();
            StatementPlansOn = plans;
            store_names();
            SaveVariable("S$", "abcdefgh");
            // U$ changes between the runs, so the value is not the one the target begins with.
            for (const char* first : {"ijk", "lm", "nopq"}) {
                SaveVariable("U$", first);
                ExecuteCommand(ShortText(line));
            }
            stores[plans] = StoreDumpText();
            EXPECT_EQ(StringAssignmentPlanRuns(), plans ? 2u : 0u);
            StatementPlansOn = true;
        }
        EXPECT_EQ(stores[1], stores[0]);
    }
}

} // namespace
} // namespace orvan
