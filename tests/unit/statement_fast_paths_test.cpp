// The word loop's and the file statements' fast paths against the text path: the same lines
// run with plans on and off, from the same start, must leave the same output, store, error
// state, keyboard queue and file bytes.

#include "runtime/base/error_state.h"
#include "runtime/eval/number_text.h"
#include "runtime/interp/execute_command.h"
#include "runtime/interp/file_slots.h"
#include "runtime/interp/statement_plans.h"
#include "runtime/platform/keyboard.h"
#include "runtime/shell/runtime_setup.h"
#include "runtime/vars/variable_store.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace orvan {
namespace {

namespace fs = std::filesystem;

// A line and the keys typed ahead of it; a value saved under a name before it, when a name
// is given (a numeric variable can hold any text: a translated program's counters, the binding).
struct Step {
    std::string keys;
    std::string line;
    std::string name = {};
    std::string value = {};
};

// Every run works in a folder of its own, which is the current directory meanwhile.
class StatementFastPathsTest : public testing::RuntimeTest {
  protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "orvan-fast-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_previous = fs::current_path();
    }
    void TearDown() override
    {
        CloseAllFileSlots();
        fs::current_path(m_previous);
        fs::remove_all(m_folder);
        StatementPlansOn = m_plans_before;
        RuntimeTest::TearDown();
    }

    // Everything a line leaves behind that a program, the screen or a later line can see,
    // the keys left waiting not taken.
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
        display.output.clear();
        return seen;
    }

    // From a fresh runtime in an empty folder with the given switch: the steps in turn, what
    // each left (or only the last, when looking between steps would write every value's text),
    // then the keys still waiting and the bytes of every file written.
    std::vector<std::string> run(bool plans, const std::vector<Step>& steps, bool look_between = true)
    {
        const fs::path folder = m_folder / (plans ? "plans" : "text");
        fs::create_directory(folder);
        fs::current_path(folder);
        platform::clear_keys();
        InitRuntime();
        display.output.clear();
        StatementPlansOn = plans;
        std::vector<std::string> seen;
        for (const Step& step : steps) {
            platform::push_keys(step.keys);
            if (!step.name.empty())
                SaveVariable(step.name, step.value);
            ExecuteCommand(ShortText(step.line));
            if (look_between || &step == &steps.back())
                seen.push_back(step.line + "\n" + observed());
        }
        CloseAllFileSlots();
        std::string rest = "keys:";
        while (platform::key_waiting())
            rest += static_cast<char>(platform::read_key());
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            rest += "\nfile " + entry.path().filename().string() + ":" +
                    std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        seen.push_back(rest);
        fs::current_path(m_folder);
        return seen;
    }

    void expect_same_both_ways(const std::vector<Step>& steps, bool look_between = true)
    {
        const std::vector<std::string> text_path = run(false, steps, look_between);
        const std::vector<std::string> planned = run(true, steps, look_between);
        ASSERT_EQ(planned.size(), text_path.size());
        for (std::size_t i = 0; i < planned.size(); ++i)
            ASSERT_EQ(planned[i], text_path[i]) << "after step " << i;
    }

  private:
    fs::path m_folder;
    fs::path m_previous;
    bool m_plans_before = StatementPlansOn;
};

// The saves of INKEY$ and KEYPRESSED that would store what the slots hold are left out; keys
// arriving, extended keys, and programs that write the two names themselves must still see
// every value the text path gives, and the names are created by the first pass as before.
TEST_F(StatementFastPathsTest, KeyboardPollSavesStoreWhatTheTextPathStores)
{
    const std::vector<Step> steps = {
        {"", "FOO BAR BAZ"},
        {"", "LET A = KEYPRESSED"},
        {"a", "LET B$ = INKEY$ : LET C = KEYPRESSED"},
        {"", "LET D$ = INKEY$ : LET E = KEYPRESSED"},
        {"bb", "X Y Z LET F$ = INKEY$"},
        {std::string("\0H", 2), "LET G = KEYPRESSED : LET H$ = INKEY$ : LET I = KEYPRESSED"},
        {"", "LET INKEY$ = \"AB\""},
        {"", "FOO"},
        {"", "LET KEYPRESSED = 5 : LET J = KEYPRESSED"},
        {"", "LET INKEY$ = \"\" : FOO : LET L$ = INKEY$"},
        {"d", "LET KEYPRESSED = 1 : LET INKEY$ = \"d\" : LET M = KEYPRESSED"},
        {"", "PRINT KEYPRESSED; INKEY$"},
        {"c", "LET K$ = INKEY$"},
        {"", "PRINT INKEY$, KEYPRESSED"},
    };
    expect_same_both_ways(steps);
}

// A poll finding KEYPRESSED holding a number whose text is not written yet (a plan's, used
// from the line's second run on) saves what the text path saves. No name here is a piece of
// another or of a stored number form, so the plans are taken; the store is looked at only at
// the end, since looking writes every text.
TEST_F(StatementFastPathsTest, KeyboardPollSavesOverNumbersFromPlans)
{
    const std::vector<std::vector<Step>> cases = {
        {{"", "LET Q = 0"}, {"", "LET KEYPRESSED = Q + 7"}, {"", "LET KEYPRESSED = Q + 7"}, {"", "FOO"}},
        {{"", "LET Q = 0"}, {"", "LET KEYPRESSED = Q + 1"}, {"", "LET KEYPRESSED = Q + 1"}, {"", "FOO BAR"}},
        {{"", "LET Q = 0"}, {"", "LET KEYPRESSED = Q + 1"}, {"", "LET KEYPRESSED = Q + 1"}, {"f", "FOO"}},
        {{"", "LET Q = 0"}, {"", "LET KEYPRESSED = Q"}, {"", "LET KEYPRESSED = Q"}, {"", "FOO"}},
        {{"", "LET Q = 0"},
         {"", "LET INKEY$ = \"f\""},
         {"", "LET KEYPRESSED = Q + 1"},
         {"", "LET KEYPRESSED = Q + 1"},
         {"", "FOO"}},
        {{"", "LET Q = 0"},
         {"", "IF Q = 0 THEN LET KEYPRESSED = Q + 7"},
         {"", "IF Q = 0 THEN LET KEYPRESSED = Q + 7"},
         {"", "LET W = KEYPRESSED"}},
    };
    for (const std::vector<Step>& steps : cases)
        expect_same_both_ways(steps, false);
}

// The second group's tests run on the word as the statements before them left it.
TEST_F(StatementFastPathsTest, SecondGroupRunsWhatTheTextPathRuns)
{
    const std::vector<Step> steps = {
        {"", "GOTOXY 5,3 PRINT 1"},
        {"", "FOO GOTOXY 2,2 BAR"},
        {"", "LET GOTOXY = 4 : INK GOTOXY 1,1 PRINT 2"},
        {"", "PAPER 1 RECTANGLE 1,1,2,2 CIRCLE 3,3,1 POINT 1,1 PIXEL 2,2"},
        {"", "INK GOTOXY 3,4"},
        {"", "G GO GOTO GOTOXY"},
    };
    expect_same_both_ways(steps);
}

// File numbers in digits, whole numbers, stored forms and every other text a numeric variable
// can hold, written and read back; then lines of every shape read as numbers.
TEST_F(StatementFastPathsTest, FileLinesGiveWhatTheTextPathGives)
{
    std::vector<std::string> values = {
        "5",
        "-5",
        "0",
        "-0",
        "007",
        "-007",
        "123456789",
        "1234567890",
        "-32768",
        "+5",
        "5 ",
        " 1.0000000000E+00",
        "-1.0000000000E+00",
        " 0.0000000000E+00",
        "-0.0000000000E+00",
        " 0.5000000000E+00",
        " 9.9999999999E+30",
        " 9.9999999999E+31",
        " 1.7000000000E+38",
        " 1.0000000000E-30",
        " 1.0000000000E-39",
        " 1.0000000000e+00",
        "1.0000000000E+00",
        "  1.0000000000E+00",
        " 1.00000000000E+00",
        " 1.000000000E+00",
        "1E5",
        "ABC",
        "",
        " 1.2345678901E+05 ",
        "-1.0000000000E-31",
    };
    // Stored forms of values spread over the whole number range.
    std::mt19937_64 random(20261231);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-38, 37);
    for (int i = 0; i < 400; ++i)
        values.push_back(
            std::string(StoredNumberText(mantissa(random) * std::pow(10.0, exponent(random))).view()));
    std::vector<Step> steps = {{"", "OPEN \"N.TXT\" FOR OUTPUT AS 01"}};
    for (const std::string& value : values)
        steps.push_back({"", "WRITE 1, X", "X", value});
    steps.push_back({"", "CLOSE 1"});
    steps.push_back({"", "OPEN \"N.TXT\" FOR INPUT AS 2"});
    for (std::size_t i = 0; i < values.size(); ++i)
        steps.push_back({"", "READ 2, V"});
    steps.push_back({"", "CLOSE 2"});
    // The lines READ takes its number from as they stand: stored forms with and without their
    // blank, in either case of E, with more after them, and numbers of other shapes.
    steps.push_back({"", "OPEN \"M.TXT\" FOR OUTPUT AS 3"});
    const std::vector<std::string> lines = {
        " 1.0000000000E+00",
        "1.0000000000E+00",
        "-1.0000000000E+00",
        "1.0000000000e+00",
        "1.0000000000E+31",
        "1.0000000000E-31",
        "0.5000000000E+00",
        "1.0000000000E+00 7",
        "-0.0000000000E+00",
        "12",
        "",
        "1.00000000000E+00",
        "+1.0000000000E+00",
        "1.0000000000E+3",
    };
    for (const std::string& line : lines)
        steps.push_back({"", "WRITE 3, T$", "T$", line});
    steps.push_back({"", "CLOSE 3"});
    steps.push_back({"", "OPEN \"M.TXT\" FOR INPUT AS 4"});
    for (std::size_t i = 0; i < lines.size(); ++i)
        steps.push_back({"", "READ 4, U"});
    // File numbers in other shapes, and slots in the wrong state.
    for (const char* number : {"4", "04", "4.4", "3.6", "0004", "1234567890", "-4", "A", "4+0"})
        steps.push_back({"", "READ " + std::string(number) + ", Z"});
    steps.push_back({"", "WRITE 4, Z"});
    steps.push_back({"", "WRITE 99, Z"});
    expect_same_both_ways(steps);
}

} // namespace
} // namespace orvan
