// Conditions and the end of the program: IF, and STOP/END.

#include "../base/program_exit.h"
#include "../console/screen_save.h"
#include "../eval/evaluate.h"
#include "../eval/string_expression.h"
#include "../vars/substitution.h"
#include "condition_holds.h"
#include "condition_plan.h"
#include "execute_command.h"
#include "if_split.h"
#include "prepared_lines.h"
#include "scanner.h"
#include "statement_plans.h"
#include "statement_table.h"

#include <array>

namespace orvan {

namespace {

enum class Relation { GreaterOrEqual, LessOrEqual, NotEqual, Equal, Greater, Less };

struct Comparison {
    std::string_view text;
    Relation relation;
};

// Tried in this order, so a two-character operator is never split into its halves.
constexpr std::array Comparisons{
    Comparison{">=", Relation::GreaterOrEqual}, Comparison{"<=", Relation::LessOrEqual},
    Comparison{"<>", Relation::NotEqual},       Comparison{"=", Relation::Equal},
    Comparison{">", Relation::Greater},         Comparison{"<", Relation::Less},
};

template <typename T> bool holds(Relation relation, const T& left, const T& right)
{
    switch (relation) {
    case Relation::GreaterOrEqual:
        return left >= right;
    case Relation::LessOrEqual:
        return left <= right;
    case Relation::NotEqual:
        return left != right;
    case Relation::Equal:
        return left == right;
    case Relation::Greater:
        return left > right;
    case Relation::Less:
        return left < right;
    }
    return false;
}

// Compares the two sides of the condition, its names put in now. Neither part runs when it
// holds no comparison.
enum class Branch { Neither, Then, Else };

Branch choose_branch(const ShortText& prepared_condition)
{
    ShortText condition = SubstituteVariables(prepared_condition);

    const Comparison* chosen = nullptr;
    int at = -1;
    for (const Comparison& comparison : Comparisons) {
        at = condition.find(comparison.text);
        if (at >= 0) {
            chosen = &comparison;
            break;
        }
    }
    if (!chosen)
        return Branch::Neither;
    ShortText left = condition.left(at);
    ShortText right = condition.substr(at + static_cast<int>(chosen->text.size()));

    bool result;
    if (IsStringExpression(left)) {
        ShortText left_text = EvaluateString(left);
        ShortText right_text = EvaluateString(right);
        // Character codes compared as unsigned; a proper beginning is the smaller.
        result = holds(chosen->relation, left_text.view(), right_text.view());
    } else {
        Real right_value = Evaluate(right); // the right side first
        Real left_value = Evaluate(left);
        result = holds(chosen->relation, left_value, right_value);
    }
    return result ? Branch::Then : Branch::Else;
}

// The plan of this IF: the split kept with the prepared line being scanned, made now when
// the line has none for this position, with ScanPos left where the split leaves it. Null when
// CurrentLine is no line of the cache. The kept split is the one SplitIf would make now: both
// read CurrentLine from the same ScanPos alone (if_split.h).
IfPlan* planned_if()
{
    PreparedEntry* entry = ScannedEntry();
    if (!entry)
        return nullptr;
    IfPlan& plan = entry->if_plan;
    if (plan.at == ScanPos) {
        ScanPos = plan.split.end_scan;
    } else {
        plan.at = ScanPos;
        plan.split = SplitIf();
        plan.then_line = {};
        plan.else_line = {};
    }
    return &plan;
}

// The branch from the condition's plan when one holds, else from the text path, after which
// the plan is made.
Branch planned_branch(int start, const ShortText& condition)
{
    ConditionOutcome outcome = RunConditionPlan(start);
    if (outcome != ConditionOutcome::NoPlan)
        return outcome == ConditionOutcome::Holds ? Branch::Then : Branch::Else;
    Branch branch = choose_branch(condition);
    PlanCondition(start, condition);
    return branch;
}

// The part of a planned IF through the link to its entry. A part without words (an IF without
// ELSE, or with nothing after it) makes no pass: all its line would leave is the scanner used
// up, so that is done here without the call, unless the nesting limit refuses the call, which
// the call reports.
void run_planned_part(const ShortText& part, PreparedLink& link)
{
    if (part.empty() && CommandDepth < MaxCommandDepth) {
        UseUpWords();
        return;
    }
    ExecuteLinkedLine(part, link);
}

// The IF once its words are split (they began at start): without a plan the chosen part runs
// through ExecuteCommand, with one through the plan's link to the part's entry, the condition
// decided from its own plan when it has one.
void run_if(const IfSplit& split, IfPlan* plan, int start)
{
    if (!split.has_then) {
        StatementError("THEN expected in IF construction");
        return;
    }
    const Branch branch = plan ? planned_branch(start, split.condition) : choose_branch(split.condition);
    if (branch == Branch::Neither)
        return;
    const ShortText& part = branch == Branch::Then ? split.then_part : split.else_part;
    if (plan)
        run_planned_part(part, branch == Branch::Then ? plan->then_line : plan->else_line);
    else
        ExecuteCommand(part);
}

} // namespace

void IfStatement()
{
    const int start = ScanPos;
    if (StatementPlansOn) {
        if (IfPlan* plan = planned_if()) {
            run_if(plan->split, plan, start);
            return;
        }
    }
    const IfSplit split = SplitIf();
    run_if(split, nullptr, start);
}

bool IfLineFromPlans(const PreparedEntry& entry)
{
    // The split kept for the IF right after the first word, which took all the line's words.
    IfPlan& plan = entry.if_plan;
    if (plan.at != entry.after_first_word || !plan.split.has_then ||
        plan.split.end_scan <= entry.prepared.length())
        return false;
    const ConditionOutcome outcome = RunConditionOfLine(entry);
    if (outcome == ConditionOutcome::NoPlan)
        return false;
    // The scanner used up, as the line's own text is after the split: what the enclosing line
    // reads on from when the nested line is not run (nested too deep).
    UseUpWords();
    if (outcome == ConditionOutcome::Holds)
        run_planned_part(plan.split.then_part, plan.then_line);
    else
        run_planned_part(plan.split.else_part, plan.else_line);
    return true;
}

void StopStatement()
{
    RestoreScreen();
    ExitProgram(0); // the exit handlers flush the output and restore the display
}

bool ConditionHolds(const ShortText& prepared_condition)
{
    return choose_branch(prepared_condition) == Branch::Then;
}

} // namespace orvan
