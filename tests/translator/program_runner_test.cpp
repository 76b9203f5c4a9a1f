// The runner's control flow: translated FOR loops behave as the compiled Pascal loops do (a
// 16-bit counter, the limit fixed on entry, the end test after each pass on the counter the
// body left), jumps land on their labels and repeat loops end through their QUIT flag.

#include "cli/program_runner.h"
#include "runtime/interp/execute_command.h"
#include "runtime/interp/statement_plans.h"
#include "runtime/shell/runtime_setup.h"
#include "runtime/vars/variable_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvan {
namespace {

// Watches the statement calls: the value of I at each PRINT I, up to a number of passes.
class Watcher final : public StatementHandler {
  public:
    explicit Watcher(int limit) : m_limit(limit) {}
    bool execute(const ShortText& statement) override
    {
        if (statement.view() == "BREAK")
            ExecuteCommand(statement);
        if (statement.view().substr(0, 6) != "PRINT ")
            return true;
        seen.emplace_back(LoadVariable(statement.view().substr(6)).view());
        return static_cast<int>(seen.size()) < m_limit;
    }
    std::vector<std::string> seen;

  private:
    int m_limit;
};

LoadedProgram load(const std::string& source)
{
    LoadedProgram program;
    std::string error;
    EXPECT_TRUE(LoadProgram(source, program, error)) << error;
    return program;
}

TEST(ProgramRunner, CountedLoopsFollowTheCompiledRule)
{
    constexpr int Guard = 70000; // passes; a loop still running then never ends
    struct Case {
        const char* loop;
        std::vector<std::string> first; // the first values the body sees
        int passes;                     // Guard: the loop does not end
        int counter_after;              // when it ends
    };
    const Case cases[] = {
        {"1 TO 10 STEP 2", {"1", "3", "5", "7", "9"}, 5, 10},
        {"1 TO 9 STEP 2", {"1", "3", "5", "7", "9"}, 5, 10},
        {"1 TO 10 STEP 3", {"1", "4", "7", "10"}, 4, 12},
        {"1 TO 10", {"1", "2", "3", "4", "5", "6"}, 10, 10},
        {"5 TO 5", {"5"}, 1, 5},
        {"5 TO 5 STEP 2", {"5"}, 1, 6},
        {"1 TO 32767 STEP 4", {"1", "5", "9"}, Guard, 0},
        {"32760 TO 32767 STEP 4", {"32760", "32764"}, 2, 32767},
        {"32765 TO 32767", {"32765", "32766", "32767"}, 3, 32767},
        {"32767 TO 32767", {"32767"}, 1, 32767},
        {"32767 TO 32767 STEP 2", {"32767", "-32767", "-32765"}, Guard, 0},
        {"32766 TO 32767 STEP 2", {"32766"}, 1, 32767},
        {"32764 TO 32767 STEP 4", {"32764"}, 1, 32767},
        {"-32768 TO -32760 STEP 4", {"-32768", "-32764", "-32760"}, 3, -32757},
        {"-32768 TO -32768", {"-32768"}, 1, -32768},
        {"-32768 TO 32767 STEP 16384", {"-32768", "-16384", "0", "16384"}, 4, 32767},
        {"1 TO 10 STEP 0", {"1", "1", "1"}, Guard, 0},
        {"1 TO 10 STEP -1", {"1", "0", "-1", "-2"}, 32769, 32767},
        {"0 TO 0 STEP 0", {"0", "0"}, Guard, 0},
        {"10 TO 1 STEP 2", {"10", "8", "6", "4", "2"}, 5, 1},
        {"10 TO 2 STEP 2", {"10", "8", "6", "4", "2"}, 5, 1},
        {"10 TO 1", {"10", "9", "8"}, 10, 1},
        {"-32760 TO -32768 STEP 4", {"-32760", "-32764", "-32768", "32764", "32760"}, Guard, 0},
        {"-32765 TO -32768 STEP 2", {"-32765", "-32767"}, 2, -32768},
        {"-32766 TO -32768 STEP 3", {"-32766"}, 1, -32768},
        {"32767 TO 32760 STEP 4", {"32767", "32763"}, 2, 32760},
        {"10 TO 1 STEP 0", {"10", "10"}, Guard, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        InitRuntime();
        LoadedProgram program = load(std::string("for i = ") + c.loop + "\r\nprint i\r\nnext i\r\n");
        Watcher watcher(Guard);
        ExecuteSteps(program, watcher, false);
        ASSERT_GE(watcher.seen.size(), c.first.size());
        EXPECT_EQ(std::vector<std::string>(watcher.seen.begin(),
                                           watcher.seen.begin() + static_cast<long>(c.first.size())),
                  c.first);
        EXPECT_EQ(static_cast<int>(watcher.seen.size()), c.passes);
        if (c.passes != Guard) {
            EXPECT_EQ(ForLoopIndex[0], c.counter_after);
        }
    }
}

TEST(ProgramRunner, TheLimitOfTheLoopThatEndsDecides)
{
    // Both NEXT lines use the inner loop's step (5, so inc by 4); the outer loop's end test
    // uses its own limit 3: one outer pass, which leaves its counter at 1 + 4.
    InitRuntime();
    LoadedProgram program =
        load("for i = 1 to 3\r\nfor j = 1 to 10 step 5\r\nprint j\r\nnext j\r\nprint i\r\nnext i\r\n");
    Watcher watcher(100);
    ExecuteSteps(program, watcher, false);
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"1", "6", "1"}));
    EXPECT_EQ(ForLoopIndex[0], 5);
    EXPECT_EQ(ForLoopIndex[1], 10);
}

TEST(ProgramRunner, JumpsAndRepeatLoops)
{
    struct Case {
        const char* what;
        std::string source;
        int limit;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"a backward jump loops; the FOR restarts from its start",
         "label top\r\nfor i = 1 to 2\r\nprint i\r\nnext i\r\ngoto top\r\n",
         5,
         {"1", "2", "1", "2", "1"}},
        {"a jump out of a loop leaves the counter; the loop restarts from its start",
         "label again\r\nprint index\r\nfor i = 7 to 9\r\nprint i\r\ngoto again\r\nnext i\r\n",
         5,
         {"0", "7", "7", "7", "7"}},
        {"a jump to a label defined later is dropped",
         "for i = 7 to 9\r\nprint i\r\ngoto out\r\nnext i\r\nlabel out\r\nprint index\r\n",
         10,
         {"7", "8", "9", "9"}},
        {"BREAK ends the loop after the rest of the pass",
         "repeat\r\nprint x\r\nbreak\r\nprint x\r\nend repeat\r\nprint repindex\r\n",
         10,
         {"0", "0", "-1"}},
        {"a loop without BREAK runs on", "repeat\r\nprint a\r\nend repeat\r\n", 4, {"0", "0", "0", "0"}},
        {"an inner BREAK ends only the inner loop",
         "repeat\r\nrepeat\r\nbreak\r\nend repeat\r\nprint repindex\r\nend repeat\r\n",
         3,
         {"0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InitRuntime();
        LoadedProgram program = load(c.source);
        Watcher watcher(c.limit);
        ExecuteSteps(program, watcher, false);
        EXPECT_EQ(watcher.seen, c.seen);
    }
}

// The loop's flag is evaluated: a text other than the "0" and "1" of the translation counts by
// its value, with plans as on the text path. The loop ends after its first pass when the flag
// let in it counts as 1, else after the second, by BREAK.
TEST(ProgramRunner, RepeatFlagsCountByTheirValue)
{
    class Interpreter final : public StatementHandler {
      public:
        bool execute(const ShortText& statement) override
        {
            ExecuteCommand(statement);
            return true;
        }
    };
    struct Case {
        const char* flag; // the expression let into the flag QUIT[REPINDEX] in the first pass
        const char* passes;
    };
    const Case cases[] = {
        {"1", " 1.0000000000E+00"},       // a stored number form of 1 ends the loop
        {"0.5+0.5", " 1.0000000000E+00"}, // so does any text whose value is 1
        {"2", " 2.0000000000E+00"},       {"1/3*3", " 2.0000000000E+00"}, // 0.999999999
        {"0", " 2.0000000000E+00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        for (bool plans : {false, true}) {
            InitRuntime();
            StatementPlansOn = plans;
            LoadedProgram program =
                load(std::string("repeat\r\nlet v = v + 1\r\nif v = 1 then let quit[repindex] = ") + c.flag +
                     "\r\nif v = 2 then break\r\nend repeat\r\n");
            Interpreter interpreter;
            ExecuteSteps(program, interpreter, false);
            EXPECT_EQ(LoadVariable("V").view(), c.passes) << (plans ? "with plans" : "on the text path");
        }
        StatementPlansOn = true;
    }
}

TEST(ProgramRunner, RefusesWhatWouldNotCompile)
{
    struct Case {
        std::string source;
        std::string message;
    };
    const Case cases[] = {
        {"for i = 1 to 2\r\nrepeat\r\nnext i\r\nend repeat\r\n",
         "line 3: NEXT closes the REPEAT loop of line 2"},
        {"repeat\r\nfor i = 1 to 2\r\nend repeat\r\n", "line 3: END REPEAT closes the FOR loop of line 2"},
        {"print 1\r\nfor i = 1 to 2\r\n", "line 2: the FOR loop that starts here is never closed"},
        {"repeat\r\n", "line 1: the REPEAT loop that starts here is never closed"},
        {"for i = 1 to 40000\r\nnext i\r\n",
         "line 1: the FOR loop runs from 1 to 40000; its counter has 16 bits"},
        {"for i = -32769 to 0\r\nnext i\r\n", "between -32768 and 32767"},
    };
    for (const Case& c : cases) {
        LoadedProgram program;
        std::string error;
        EXPECT_FALSE(LoadProgram(c.source, program, error)) << c.source;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A FOR bound that faults ends the run with its run-time error, at the line it stands on; the
// step is evaluated first.
TEST(ProgramRunnerDeathTest, FaultedBoundsAreRunTimeErrors)
{
    struct Case {
        std::string source;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"print 1\r\nfor i = 1 to 1/0\r\nnext\r\n", 200,
         "Runtime error 200 at line 2: for i = 1 to 1/0: division by zero\\."},
        {"for i = sqrt(-1) to 1/0 step 1e38*10\r\nnext\r\n", 205, "Runtime error 205 at line 1: for i ="},
        {"for i = 1 to 3e9\r\nnext\r\n", 207,
         "Runtime error 207 at line 1: for i = 1 to 3e9: invalid operation\\."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        LoadedProgram program;
        std::string error;
        EXPECT_EXIT((void)LoadProgram(c.source, program, error), ::testing::ExitedWithCode(c.code),
                    c.message);
    }
}

TEST(ProgramRunner, SizeLimitAndRefusedLabels)
{
    std::string lines;
    for (int i = 0; i < 157776; ++i)
        lines += "\r\n";
    LoadedProgram program;
    std::string error;
    EXPECT_TRUE(LoadProgram(lines, program, error)) << error; // 157777 counted lines
    EXPECT_FALSE(LoadProgram(lines + "\n", program, error));
    EXPECT_NE(error.find("157778"), std::string::npos);

    std::string labels;
    for (int i = 0; i < 179; ++i)
        labels += "label l" + std::to_string(i) + "\n";
    ASSERT_TRUE(LoadProgram(labels, program, error));
    ASSERT_EQ(program.warnings.size(), 1u);
    EXPECT_NE(program.warnings[0].find("line 179: the label \"L178\""), std::string::npos);
}

} // namespace
} // namespace orvan
