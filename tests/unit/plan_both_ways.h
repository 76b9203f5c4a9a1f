#pragma once
// One statement line run both ways: from a store set up the same way, with plans on and with
// plans off, three times, must leave every slot with the same name and value, write the same
// output, raise the same faults and leave the same error state; and where a plan can hold, the
// runs after the first must have come from it (counted by the plans under test).

#include "runtime/base/arithmetic_fault.h"
#include "runtime/base/error_state.h"
#include "runtime/interp/execute_command.h"
#include "runtime/interp/statement_plans.h"
#include "runtime/shell/runtime_setup.h"
#include "runtime/vars/variable_store.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvan::testing {

using Saves = std::vector<std::pair<std::string, std::string>>;

struct PlanCase {
    Saves store;             // saved in this order before the first run
    std::string line;        // run three times
    Saves between;           // saved after the first run
    std::uint64_t plan_runs; // of the two later runs, those that came from a plan
};

struct PlanOutcome {
    std::vector<std::string> slots; // name and value of every slot after each run
    std::vector<int> faults;
    std::string output;
    bool error_flag = false;
    std::string error_message;
    std::uint64_t plan_runs = 0;
};

// PlanRuns counts the runs that came from the plans under test since the runtime started.
template <std::uint64_t (*PlanRuns)()> class PlanBothWaysTest : public RuntimeTest {
  protected:
    PlanOutcome run(const PlanCase& c, bool plans)
    {
        InitRuntime();
        display.output.clear();
        StatementPlansOn = plans;
        PlanOutcome outcome;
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
                                        std::string(VariableValue(at).view()));
            }
        }
        outcome.output = display.output;
        outcome.error_flag = ErrorFlag;
        outcome.error_message = std::string(ErrorMessage.view());
        outcome.plan_runs = PlanRuns();
        StatementPlansOn = true;
        return outcome;
    }

    void expect_same_both_ways(const PlanCase& c)
    {
        SCOPED_TRACE(c.line);
        PlanOutcome text = run(c, false);
        PlanOutcome planned = run(c, true);
        EXPECT_EQ(text.plan_runs, 0u);
        EXPECT_EQ(planned.slots, text.slots);
        EXPECT_EQ(planned.faults, text.faults);
        EXPECT_EQ(planned.output, text.output);
        EXPECT_EQ(planned.error_flag, text.error_flag);
        EXPECT_EQ(planned.error_message, text.error_message);
        EXPECT_EQ(planned.plan_runs, c.plan_runs);
    }
};

} // namespace orvan::testing
