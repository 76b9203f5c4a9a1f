// Numbers kept in the store without their text: every reader must see exactly the text the save
// by text would have stored, every writer must drop the number, and statements run with plans
// (which store numbers this way and read them back directly) must leave what the text path
// leaves.

#include "runtime/base/error_state.h"
#include "runtime/eval/number_text.h"
#include "runtime/interp/assignment_plan.h"
#include "runtime/interp/execute_command.h"
#include "runtime/interp/statement_plans.h"
#include "runtime/shell/runtime_setup.h"
#include "runtime/shell/store_dump.h"
#include "runtime/vars/substitution.h"
#include "runtime/vars/variable_store.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvan {
namespace {

using UnwrittenNumbersTest = testing::RuntimeTest;

struct Reader {
    const char* what;
    std::function<std::string()> read; // the text of the variable N (slot 0 after the reset)
};

const std::vector<Reader>& readers()
{
    static const std::vector<Reader> all = {
        {"LoadVariable", [] { return std::string(LoadVariable("N").view()); }},
        {"LoadVariable, remembered",
         [] {
             RememberedSlot remembered{};
             return std::string(LoadVariable(remembered, "N").view());
         }},
        {"RememberedValue",
         [] {
             RememberedSlot remembered{static_cast<std::int16_t>(FindVariable("N")), StoreEpoch};
             return std::string(RememberedValue(remembered)->view());
         }},
        {"VariableValue", [] { return std::string(VariableValue(FindVariable("N")).view()); }},
        {"substitution", [] { return std::string(SubstituteVariables(ShortText("N:\"N\"")).view()); }},
        {"store dump", [] { return StoreDumpText(); }},
    };
    return all;
}

// A store of N and M as the saves by text leave it, for `text` saved under N.
void store_as_text(const std::string& text)
{
    ClearVariableStore();
    SaveVariable("N", "0");
    SaveVariable("M", "4");
    SaveVariable("N", text);
}

TEST_F(UnwrittenNumbersTest, EveryReaderSeesTheStoredFormThatTheSaveByTextStores)
{
    const Real values[] = {0,    1,           -1, 7, 10, -10, 123456789, 99999999999.0, -99999999999.0,
                           5e10, 8589934592.0};
    for (Real value : values) {
        ASSERT_TRUE(ReadsBackAsItself(value)) << value;
        for (const Reader& reader : readers()) {
            SCOPED_TRACE(std::string(reader.what) + " of " + std::to_string(value));
            store_as_text(std::string(StoredNumberText(value).view()));
            std::string want = reader.read();
            store_as_text("0");
            StoreUnwrittenNumber(static_cast<std::size_t>(FindVariable("N")), value);
            Real waiting = 0;
            ASSERT_TRUE(UnwrittenNumber(static_cast<std::size_t>(FindVariable("N")), waiting));
            EXPECT_EQ(waiting, value);
            EXPECT_EQ(reader.read(), want);
            // Written once: the number no longer waits, and a second read agrees.
            EXPECT_FALSE(UnwrittenNumber(static_cast<std::size_t>(FindVariable("N")), waiting));
            EXPECT_EQ(reader.read(), want);
        }
    }
}

TEST_F(UnwrittenNumbersTest, OnlyNumbersWhoseFormReadsBackAsThemselvesWait)
{
    const Real values[] = {0.5, 1e11, -1e11, 1e-10, 2.5e11, -0.0, 1.0 / 3};
    for (Real value : values)
        EXPECT_FALSE(ReadsBackAsItself(value)) << value;
}

TEST_F(UnwrittenNumbersTest, CountersSavedAsIntegersReadAsTheirDecimalText)
{
    const std::int16_t counters[] = {0, 1, -1, 9, 10, -10, 100, 32767, -32768};
    for (std::int16_t counter : counters) {
        for (const Reader& reader : readers()) {
            SCOPED_TRACE(std::string(reader.what) + " of " + std::to_string(counter));
            store_as_text(std::to_string(counter));
            std::string want = reader.read();
            // The first save finds the slot by name and writes the text; the later ones leave
            // it unwritten.
            for (int earlier_saves : {0, 1}) {
                store_as_text("0");
                RememberedSlot remembered{};
                for (int i = 0; i < earlier_saves; ++i)
                    SaveInteger(remembered, "N", 3);
                SaveInteger(remembered, "N", counter);
                EXPECT_EQ(reader.read(), want) << earlier_saves;
            }
        }
    }
    // A name the store does not hold yet is made by the save.
    ClearVariableStore();
    RememberedSlot remembered{};
    SaveInteger(remembered, "INDEX", -12);
    EXPECT_EQ(LoadVariable("INDEX").view(), "-12");
}

TEST_F(UnwrittenNumbersTest, EveryWriterDropsTheWaitingNumber)
{
    struct Writer {
        const char* what;
        std::function<void()> write;
        std::string_view name;
        std::string_view text; // what the name holds after the write
    };
    const Writer writers[] = {
        {"SaveVariable", [] { SaveVariable("N", "abc"); }, "N", "abc"},
        {"SaveVariable, remembered",
         [] {
             RememberedSlot remembered{};
             SaveVariable(remembered, "N", "x");
             SaveVariable(remembered, "N", "12");
         },
         "N", "12"},
        {"DimArray", [] { DimArray("A", 2); }, "A[1]", "0"},
        {"ClearVariableStore", [] { ClearVariableStore(); }, "N", "0"},
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.what);
        ClearVariableStore();
        SaveVariable("N", "0");
        SaveVariable("A[1]", "0");
        StoreUnwrittenNumber(static_cast<std::size_t>(FindVariable("N")), 5);
        StoreUnwrittenNumber(static_cast<std::size_t>(FindVariable("A[1]")), 6);
        writer.write();
        EXPECT_EQ(LoadVariable(writer.name).view(), writer.text);
    }
}

// Lines run one after another, the whole sequence several times, with nothing reading the store
// between them: what they print and leave in the store must be the same both ways.
struct Sequence {
    std::vector<std::string> lines;
    int rounds;
    bool planned = true; // some run comes from a plan
};

struct SequenceOutcome {
    std::string store;
    std::string output;
    bool error_flag = false;
    std::string error_message;
    std::uint64_t plan_runs = 0;
};

SequenceOutcome run_sequence(testing::RecordingDisplay& display, const Sequence& sequence, bool plans)
{
    InitRuntime();
    display.output.clear();
    StatementPlansOn = plans;
    for (int round = 0; round < sequence.rounds; ++round)
        for (const std::string& line : sequence.lines)
            ExecuteCommand(ShortText(line));
    SequenceOutcome outcome{StoreDumpText(), display.output, ErrorFlag, std::string(ErrorMessage.view()),
                            AssignmentPlanRuns()};
    StatementPlansOn = true;
    return outcome;
}

TEST_F(UnwrittenNumbersTest, StatementsLeaveWhatTheTextPathLeaves)
{
    const Sequence sequences[] = {
        // Plans write and read each other's numbers; the text path reads them between.
        {{"LET N = N + I*2", "LET I = I + 1"}, 30},
        {{"LET N = N + 1", "PRINT N; I", "LET I = N*2"}, 12},
        {{"LET N = N*3 + 1", "LET M = N/7", "LET S$ = \"N=\"", "PRINT S$; M"}, 10},
        // A plan reads what the form of a number that is no whole number reads back as.
        {{"LET A = A + 1", "LET M = A/3", "LET S = S + M*3", "LET T = S*1000000000"}, 7},
        {{"LET K = K - 1", "IF K < -3 THEN LET K = 5", "PRINT K"}, 12},
        // Past 11 digits the form is written at once; a plan then reads it as text.
        {{"LET B = B*10 + 7", "LET C = B + 1"}, 14},
        // A zero with a sign, and names that come later: E, a longer name, an array.
        {{"LET Z = -Z*1", "LET Y = Z + 1"}, 3},
        {{"LET N = N + 1", "LET E = 2", "LET Y = N + E", "LET NN = Y"}, 4, false},
        {{"LET N = N + 1", "DIM Q[2]", "LET Q[1] = N", "LET N = Q[1] + N"}, 4},
        // The text of a number inside a string line, and a string name holding a number.
        {{"LET N = N + 5", "LET T$ = CONCAT$(\"N\", \"N\")", "PRINT T$"}, 4},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.lines.front() + " / " + sequence.lines.back());
        SequenceOutcome text = run_sequence(display, sequence, false);
        SequenceOutcome planned = run_sequence(display, sequence, true);
        EXPECT_EQ(text.plan_runs, 0u);
        EXPECT_EQ(planned.plan_runs > 0, sequence.planned);
        EXPECT_EQ(planned.store, text.store);
        EXPECT_EQ(planned.output, text.output);
        EXPECT_EQ(planned.error_flag, text.error_flag);
        EXPECT_EQ(planned.error_message, text.error_message);
    }
}

TEST_F(UnwrittenNumbersTest, WithPlansOffNoNumberWaits)
{
    run_sequence(display, {{"LET N = N + I*2", "LET I = I + 1"}, 5}, false);
    Real value = 0;
    for (int slot = 0; slot <= LastVariable; ++slot)
        EXPECT_FALSE(UnwrittenNumber(static_cast<std::size_t>(slot), value)) << slot;
}

} // namespace
} // namespace orvan
