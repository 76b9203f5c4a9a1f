#include "string_assignment_plan.h"

#include "../base/char_set.h"
#include "../eval/string_plan.h"
#include "../vars/variable_store.h"
#include "plan_table.h"
#include "statement_plans.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace orvan {

namespace {

struct StringAssignmentPlan {
    PlanKey key;
    ShortText expression{ShortText::StaticInit{}}; // the plan's names are views into it
    PlanState state = PlanState::Empty;
    std::uint32_t epoch = 0;
    int checked_up_to = -1; // the names of slots up to here were checked
    std::int16_t target = -1;
    StringPlan plan{};
    std::array<std::int16_t, 2> operand_slots{}; // -1 for a literal
    std::array<CharSet, 2> literal_chars{};      // the characters of a literal operand
    std::array<bool, 256> in_expression{};       // the characters of the expression
    CharSet barred{};                            // the characters no value may hold
};

constinit PlanTable<StringAssignmentPlan> plans{};
constinit std::uint64_t plan_runs = 0;

bool name_char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// Whether the name of the slot can never occur in the text while the substitution works on the
// expression but where the expression names it.
bool harmless_name(const StringAssignmentPlan& plan, int slot)
{
    std::string_view name = VariableNames[static_cast<std::size_t>(slot)].view();
    if (name.empty())
        return true; // an empty name has no occurrences
    bool all_name_chars = true;
    for (char c : name) {
        if (!plan.in_expression[static_cast<unsigned char>(c)] && c != '"')
            return true; // values hold none of its characters, the expression lacks this one
        all_name_chars &= name_char(c);
    }
    if (!all_name_chars)
        return false; // it could span the brackets, commas or quotes of the expression
    // Made of name characters, it occurs only within a run of them: each occurrence must lie
    // in a name of the expression that is this name or older than it.
    std::string_view expression = plan.expression.view();
    for (std::size_t at = expression.find(name); at != std::string_view::npos;
         at = expression.find(name, at + 1)) {
        bool inside = false;
        for (int i = 0; i < plan.plan.operand_count; ++i) {
            const StringOperand& operand = plan.plan.operands[static_cast<std::size_t>(i)];
            auto from = static_cast<std::size_t>(operand.at);
            if (!operand.is_name || at < from || at + name.size() > from + operand.text.size())
                continue;
            int leaf = plan.operand_slots[static_cast<std::size_t>(i)];
            inside |= leaf <= slot;
        }
        if (!inside)
            return false;
    }
    return true;
}

// Checks the names of the slots added since the last check, and bars their characters from
// values; false (and the plan declined) when one of them is not harmless.
bool check_names(StringAssignmentPlan& plan)
{
    for (int slot = plan.checked_up_to + 1; slot <= LastVariable; ++slot) {
        for (char c : VariableNames[static_cast<std::size_t>(slot)].view())
            plan.barred.add(c);
        if (!harmless_name(plan, slot)) {
            plan.state = PlanState::Declined;
            plan.checked_up_to = LastVariable;
            return false;
        }
    }
    plan.checked_up_to = LastVariable;
    return true;
}

void make_plan(StringAssignmentPlan& plan, const ShortText& target, const ShortText& expression)
{
    plan.state = PlanState::Never;
    plan.epoch = StoreEpoch;
    plan.checked_up_to = LastVariable;
    if (target.contains('[') || expression.contains('[') || expression.contains(']'))
        return; // an element is worked out anew every time; the index step reads brackets
    plan.expression = expression;
    if (!MakeStringPlan(plan.expression.view(), plan.plan))
        return;
    plan.state = PlanState::Declined;
    plan.target = static_cast<std::int16_t>(FindVariable(target.view()));
    if (plan.target < 0)
        return; // the full store refused the target
    for (int i = 0; i < plan.plan.operand_count; ++i) {
        const StringOperand& operand = plan.plan.operands[static_cast<std::size_t>(i)];
        int slot = -1;
        if (operand.is_name) {
            slot = FindVariable(operand.text);
            // A name beyond 22 characters would find the stored name it begins with; a name
            // never stored stays in the text as it is.
            if (slot < 0 || VariableNames[static_cast<std::size_t>(slot)].view() != operand.text)
                return;
        }
        plan.operand_slots[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(slot);
        plan.literal_chars[static_cast<std::size_t>(i)] = CharSet::of(operand.is_name ? "" : operand.text);
    }
    plan.in_expression.fill(false);
    for (char c : plan.expression.view())
        plan.in_expression[static_cast<unsigned char>(c)] = true;
    plan.barred = CharSet::of("\",()$");
    plan.checked_up_to = -1;
    if (check_names(plan))
        plan.state = PlanState::Usable;
}

// The text of an operand for this run, a set that holds its characters, and the growth of the
// text its substitution makes; false when the value holds a barred character. What the store
// knows of a value's characters mostly settles it; else the value is looked at whole, which
// tells the store its exact characters for the next look.
bool operand_text(const StringAssignmentPlan& plan, int i, std::string_view& text, CharSet& chars,
                  int& growth)
{
    const auto operand = static_cast<std::size_t>(i);
    std::int16_t slot = plan.operand_slots[operand];
    growth = 0;
    if (slot < 0) {
        text = plan.plan.operands[operand].text;
        chars = plan.literal_chars[operand];
        return true;
    }
    const auto at = static_cast<std::size_t>(slot);
    text = VariableValue(at).view();
    const CharSet* known = KnownValueChars(at);
    if (known && !known->meets(plan.barred)) {
        chars = *known;
    } else {
        chars = CharSet::of(text);
        KnowValueChars(at, chars);
        if (chars.meets(plan.barred))
            return false;
    }
    growth = std::max(0, static_cast<int>(text.size()) + 2 -
                             static_cast<int>(plan.plan.operands[operand].text.size()));
    return true;
}

// The statement from its usable plan; false when the names added since or the values now
// leave it to the text path.
bool run_plan(StringAssignmentPlan& plan)
{
    if (LastVariable != plan.checked_up_to && !check_names(plan))
        return false;
    std::array<std::string_view, 2> texts{};
    std::array<CharSet, 2> chars{};
    int length = plan.expression.length();
    for (int i = 0; i < plan.plan.operand_count; ++i) {
        int growth = 0;
        auto at = static_cast<std::size_t>(i);
        if (!operand_text(plan, i, texts[at], chars[at], growth))
            return false;
        length += growth;
    }
    if (length > ShortText::Capacity)
        return false; // the substitution would cut the text
    const auto target = static_cast<std::size_t>(plan.target);
    if (plan.plan.operand_count == 2 && plan.operand_slots[1] == plan.target) {
        // The first operand written into the target would change the second under its view.
        ShortText result;
        RunStringPlan(plan.plan, texts[0], texts[1], result);
        ReplacedValue(target) = result;
    } else {
        // Every copy moves its characters as memmove does, so a view into the target itself
        // (S$ = RIGHT$(S$, 3), or the first operand of CONCAT$) may be its source.
        RunStringPlan(plan.plan, texts[0], texts[1], ReplacedValue(target));
    }
    // Every shape's value is made of its operands' characters.
    KnowValueChars(target, chars[0] | chars[1]);
    ++plan_runs;
    UseUpWords();
    return true;
}

} // namespace

bool RunStringAssignmentPlan()
{
    if (!StatementPlansOn)
        return false;
    StringAssignmentPlan* found = plans.usable(ScanPos);
    return found && run_plan(*found);
}

bool RunStringAssignmentLine(const PreparedEntry& entry)
{
    StringAssignmentPlan* found = plans.usable_after_first_word(entry);
    return found && run_plan(*found);
}

void PlanStringAssignment(int start, const ShortText& target, const ShortText& expression)
{
    if (!StatementPlansOn || !ActiveCall || !ActiveCall->prepared)
        return;
    StringAssignmentPlan* found =
        plans.to_make(start, [](const StringAssignmentPlan& plan) { return plan.checked_up_to; });
    if (!found)
        return;
    make_plan(*found, target, expression);
}

void ResetStringAssignmentPlans()
{
    plans.forget_all([](StringAssignmentPlan& plan) { plan.state = PlanState::Empty; });
    plan_runs = 0;
}

std::uint64_t StringAssignmentPlanRuns()
{
    return plan_runs;
}

} // namespace orvan
