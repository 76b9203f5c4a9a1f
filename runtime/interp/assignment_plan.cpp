#include "assignment_plan.h"

#include "../eval/expression_plan.h"
#include "../eval/number_reading.h"
#include "../eval/number_text.h"
#include "../vars/variable_store.h"
#include "plan_table.h"
#include "statement_plans.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace orvan {

namespace {

// The stored number form a leaf was last read from, and its value: a name whose value did not
// change since the last run is not read again.
struct LeafCache {
    bool valid = false;
    char text[StoredNumberLength] = {};
    Real value = 0.0;
};

struct AssignmentPlan {
    PlanKey key;
    ShortText expression{ShortText::StaticInit{}}; // the plan's names are views into it
    PlanState state = PlanState::Empty;
    std::uint32_t epoch = 0;
    int checked_up_to = -1; // the names of slots up to here were checked
    std::int16_t target = -1;
    ExpressionPlan plan{};
    std::array<std::int16_t, MaxPlanLeaves> leaf_slots{};
    std::array<LeafCache, MaxPlanLeaves> caches{};
    std::array<bool, 256> in_expression{}; // the characters of the expression
};

constinit PlanTable<AssignmentPlan> plans{};
constinit std::uint64_t plan_runs = 0;

// Whether the name of the slot can never occur in the text while the substitution works on
// the expression (or, for a name of the expression, occurs only where the expression names it).
bool harmless_name(const AssignmentPlan& plan, int slot)
{
    std::string_view name = VariableNames[static_cast<std::size_t>(slot)].view();
    if (name.empty())
        return true; // an empty name has no occurrences
    bool hard = false;
    bool name_chars = true;
    for (char c : name) {
        if (!plan.in_expression[static_cast<unsigned char>(c)] && !IsValueChar(c))
            return true; // a character the text never holds
        hard |= !IsValueChar(c);
        name_chars &= IsPlanNameChar(c);
    }
    // A name of value characters can occur in any value; a name with other characters can
    // span the operators around a name.
    if (!hard || !name_chars)
        return false;
    // Made of name characters with one that no value or number text holds, it can only occur
    // inside a name of the expression, which operators enclose: harmless when every such name
    // is older, since the substitution has replaced it by then.
    for (int i = 0; i < plan.plan.leaf_count; ++i) {
        std::string_view leaf = plan.plan.leaves[static_cast<std::size_t>(i)];
        if (plan.leaf_slots[static_cast<std::size_t>(i)] > slot && leaf.find(name) != std::string_view::npos)
            return false;
    }
    return true;
}

// Checks the names of the slots added since the last check; false (and the plan declined)
// when one of them is not harmless.
bool check_names(AssignmentPlan& plan)
{
    for (int slot = plan.checked_up_to + 1; slot <= LastVariable; ++slot) {
        if (!harmless_name(plan, slot)) {
            plan.state = PlanState::Declined;
            plan.checked_up_to = LastVariable;
            return false;
        }
    }
    plan.checked_up_to = LastVariable;
    return true;
}

void make_plan(AssignmentPlan& plan, const ShortText& target, const ShortText& expression)
{
    plan.state = PlanState::Never;
    plan.epoch = StoreEpoch;
    plan.checked_up_to = LastVariable;
    if (target.contains('[')) // the element is worked out anew every time
        return;
    plan.expression = expression;
    if (!MakeExpressionPlan(plan.expression.view(), plan.plan))
        return;
    plan.state = PlanState::Declined;
    plan.target = static_cast<std::int16_t>(FindVariable(target.view()));
    if (plan.target < 0)
        return; // the full store refused the target
    for (int i = 0; i < plan.plan.leaf_count; ++i) {
        std::string_view leaf = plan.plan.leaves[static_cast<std::size_t>(i)];
        int slot = FindVariable(leaf);
        // A name beyond 22 characters would find the stored name it begins with.
        if (slot < 0 || VariableNames[static_cast<std::size_t>(slot)].view() != leaf)
            return;
        plan.leaf_slots[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(slot);
        plan.caches[static_cast<std::size_t>(i)].valid = false;
    }
    plan.in_expression.fill(false);
    for (char c : plan.expression.view())
        plan.in_expression[static_cast<unsigned char>(c)] = true;
    plan.checked_up_to = -1;
    if (check_names(plan))
        plan.state = PlanState::Usable;
}

// The stored number form: a blank or "-", a digit, ".", ten digits, "E", a sign, two digits.
bool stored_form(const ShortText& text)
{
    const char* p = text.data();
    if (text.length() != StoredNumberLength || (p[0] != ' ' && p[0] != '-') || p[2] != '.' || p[13] != 'E' ||
        !IsSignChar(p[14]))
        return false;
    for (int i : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16})
        if (!IsDigitChar(p[i]))
            return false;
    return true;
}

// A plain decimal integer of at most 15 digits, with a "-" in front when negative, as counted
// loops store their counters: its value, which a double holds exactly.
bool plain_integer(const ShortText& text, Real& value)
{
    const char* p = text.data();
    const char* end = p + text.length();
    bool negative = p < end && *p == '-';
    p += negative;
    if (p == end || end - p > 15)
        return false;
    std::int64_t magnitude = 0;
    for (; p < end; ++p) {
        if (!IsDigitChar(*p))
            return false;
        magnitude = magnitude * 10 + (*p - '0');
    }
    value = static_cast<Real>(negative ? -magnitude : magnitude); // zero without a sign
    return true;
}

// The value of a leaf's value text as the evaluator reads it; false for a text a plan does
// not take. A plain integer is read again every time (a counter changes every pass); a stored
// form is read only when it differs from the one read last.
bool leaf_value(LeafCache& cache, const ShortText& text, Real& value)
{
    if (text.length() != StoredNumberLength)
        return plain_integer(text, value);
    if (cache.valid && SameChars(cache.text, text.data(), StoredNumberLength)) {
        value = cache.value;
        return true;
    }
    if (!stored_form(text))
        return false;
    value = TextToNumber(text.view());
    cache.valid = true;
    std::memcpy(cache.text, text.data(), StoredNumberLength);
    cache.value = value;
    return true;
}

void store_result(AssignmentPlan& plan, Real value)
{
    ShortText& stored = VariableValues[static_cast<std::size_t>(plan.target)];
    WriteStoredNumberText(value, stored.data());
    stored.set_length(StoredNumberLength);
    // A whole number of at most 11 digits reads back from its stored form as itself, so a
    // name of the expression that is the target need not be read again.
    Real magnitude = std::fabs(value);
    bool exact = magnitude < 1e11 && static_cast<Real>(static_cast<std::int64_t>(magnitude)) == magnitude;
    for (int i = 0; i < plan.plan.leaf_count; ++i) {
        if (plan.leaf_slots[static_cast<std::size_t>(i)] != plan.target)
            continue;
        LeafCache& cache = plan.caches[static_cast<std::size_t>(i)];
        cache.valid = exact;
        std::memcpy(cache.text, stored.data(), StoredNumberLength);
        cache.value = value == 0.0 ? 0.0 : value;
    }
}

} // namespace

bool RunAssignmentPlan()
{
    if (!StatementPlansOn)
        return false;
    AssignmentPlan* found = plans.find(ScanPos);
    if (!found || found->state != PlanState::Usable || found->epoch != StoreEpoch)
        return false;
    AssignmentPlan& plan = *found;
    if (LastVariable != plan.checked_up_to && !check_names(plan))
        return false;
    for (int i = 0; i < plan.plan.leaf_count; ++i) {
        auto leaf = static_cast<std::size_t>(i);
        if (!leaf_value(plan.caches[leaf], VariableValues[static_cast<std::size_t>(plan.leaf_slots[leaf])],
                        plan.plan.values[leaf]))
            return false;
    }
    Real value = 0.0;
    if (!RunExpressionPlan(plan.plan, value))
        return false;
    store_result(plan, value);
    ++plan_runs;
    UseUpWords();
    return true;
}

void PlanAssignment(int start, const ShortText& target, const ShortText& expression)
{
    if (!StatementPlansOn || !ActiveCall || !ActiveCall->prepared)
        return;
    AssignmentPlan* found = plans.find(start);
    if (found) {
        bool same_store = found->epoch == StoreEpoch;
        if (found->state == PlanState::Never || (found->state == PlanState::Usable && same_store) ||
            (found->state == PlanState::Declined && same_store && found->checked_up_to == LastVariable))
            return;
    } else {
        found = &plans.claim(start);
    }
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
