#include "condition_plan.h"

#include "../vars/variable_store.h"
#include "bound_expression.h"
#include "plan_table.h"
#include "statement_plans.h"

namespace orvan {

namespace {

struct ConditionPlan {
    PlanKey key;
    PlanState state = PlanState::Empty;
    std::uint32_t epoch = 0;
    BoundExpression bound{};
};

constinit PlanTable<ConditionPlan> plans{};
constinit std::uint64_t plan_runs = 0;

void make_plan(ConditionPlan& plan, const ShortText& condition)
{
    plan.state = PlanState::Never;
    plan.epoch = StoreEpoch;
    plan.bound.checked_up_to = LastVariable;
    if (condition.contains('[') || condition.contains(']'))
        return; // the index step reads brackets
    Binding binding = BindExpression(plan.bound, condition);
    if (binding == Binding::Never || plan.bound.plan.relation == PlanRelation::None)
        return;
    plan.state = binding == Binding::Bound ? PlanState::Usable : PlanState::Declined;
}

// The condition from its usable plan; NoPlan when the names added since or the values now
// leave it to the text path.
ConditionOutcome run_plan(ConditionPlan& plan)
{
    if (LastVariable != plan.bound.checked_up_to && !CheckAddedNames(plan.bound)) {
        plan.state = PlanState::Declined;
        return ConditionOutcome::NoPlan;
    }
    Real value = 0.0;
    if (!ComputeBoundExpression(plan.bound, value))
        return ConditionOutcome::NoPlan;
    ++plan_runs;
    return value != 0.0 ? ConditionOutcome::Holds : ConditionOutcome::Fails;
}

} // namespace

ConditionOutcome RunConditionPlan(int start)
{
    if (!StatementPlansOn)
        return ConditionOutcome::NoPlan;
    // The statement's text from start is the key, and the condition is taken from it alone.
    ConditionPlan* found = plans.usable(start);
    return found ? run_plan(*found) : ConditionOutcome::NoPlan;
}

ConditionOutcome RunConditionOfLine(const PreparedEntry& entry)
{
    ConditionPlan* found = plans.usable_after_first_word(entry);
    return found ? run_plan(*found) : ConditionOutcome::NoPlan;
}

void PlanCondition(int start, const ShortText& condition)
{
    if (!StatementPlansOn || !ActiveCall || !ActiveCall->prepared)
        return;
    ConditionPlan* found =
        plans.to_make(start, [](const ConditionPlan& plan) { return plan.bound.checked_up_to; });
    if (!found)
        return;
    make_plan(*found, condition);
}

void ResetConditionPlans()
{
    plans.forget_all([](ConditionPlan& plan) { plan.state = PlanState::Empty; });
    plan_runs = 0;
}

std::uint64_t ConditionPlanRuns()
{
    return plan_runs;
}

} // namespace orvan
