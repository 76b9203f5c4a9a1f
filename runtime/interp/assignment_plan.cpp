#include "assignment_plan.h"

#include "../eval/number_text.h"
#include "../vars/variable_store.h"
#include "bound_expression.h"
#include "plan_table.h"
#include "statement_plans.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace orvan {

namespace {

struct AssignmentPlan {
    PlanKey key;
    PlanState state = PlanState::Empty;
    std::uint32_t epoch = 0;
    std::int16_t target = -1;
    BoundExpression bound{};
};

constinit PlanTable<AssignmentPlan> plans{};
constinit std::uint64_t plan_runs = 0;

void make_plan(AssignmentPlan& plan, const ShortText& target, const ShortText& expression)
{
    plan.state = PlanState::Never;
    plan.epoch = StoreEpoch;
    plan.bound.checked_up_to = LastVariable;
    if (target.contains('[')) // the element is worked out anew every time
        return;
    // Bound first: the plan's names are views into the bound expression's own text.
    Binding binding = BindExpression(plan.bound, expression);
    if (binding == Binding::Never)
        return;
    plan.state = PlanState::Declined;
    plan.target = static_cast<std::int16_t>(FindVariable(target.view()));
    if (plan.target < 0 || binding != Binding::Bound)
        return; // the full store refused the target, or a name allows no plan now
    plan.state = PlanState::Usable;
}

// A value that reads back from its stored form as itself waits for its form until something
// reads the slot's text; any other is written at once, as the text path writes it.
void store_result(AssignmentPlan& plan, Real value)
{
    auto target = static_cast<std::size_t>(plan.target);
    if (ReadsBackAsItself(value)) {
        StoreUnwrittenNumber(target, value);
        return;
    }
    ShortText& stored = ReplacedValue(target);
    WriteStoredNumberText(value, stored.data());
    stored.set_length(StoredNumberLength);
}

// The statement from its usable plan; false when the names added since or the values now
// leave it to the text path.
bool run_plan(AssignmentPlan& plan)
{
    if (LastVariable != plan.bound.checked_up_to && !CheckAddedNames(plan.bound)) {
        plan.state = PlanState::Declined;
        return false;
    }
    Real value = 0.0;
    if (!ComputeBoundExpression(plan.bound, value))
        return false;
    store_result(plan, value);
    ++plan_runs;
    UseUpWords();
    return true;
}

} // namespace

bool RunAssignmentPlan()
{
    if (!StatementPlansOn)
        return false;
    AssignmentPlan* found = plans.usable(ScanPos);
    return found && run_plan(*found);
}

bool RunAssignmentLine(const PreparedEntry& entry)
{
    AssignmentPlan* found = plans.usable_after_first_word(entry);
    return found && run_plan(*found);
}

void PlanAssignment(int start, const ShortText& target, const ShortText& expression)
{
    if (!StatementPlansOn || !ActiveCall || !ActiveCall->prepared)
        return;
    AssignmentPlan* found =
        plans.to_make(start, [](const AssignmentPlan& plan) { return plan.bound.checked_up_to; });
    if (!found)
        return;
    make_plan(*found, target, expression);
}

void ResetAssignmentPlans()
{
    plans.forget_all([](AssignmentPlan& plan) { plan.state = PlanState::Empty; });
    plan_runs = 0;
}

std::uint64_t AssignmentPlanRuns()
{
    return plan_runs;
}

} // namespace orvan
