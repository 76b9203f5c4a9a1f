#pragma once
// Plans for IF's condition when it is a numeric comparison: the condition read by
// MakeExpressionPlan (one comparison other than "<>" between two sums of products over names,
// number texts and LEN of string names) and bound to the store (bound_expression.h). The
// first time the condition is met it is taken on the text path (substitution, the search for
// the comparison, Evaluate of each side); then a plan is made for it, and later runs decide
// from the values of its names. With one comparison in the text and no "<", "=" or ">" in any
// value, the text path's search finds that comparison; neither side reads as a string
// expression (a quote comes only with a LEN); and Evaluate of each side gives what the plan
// computes for it. A step that would end the program takes the text path, which reports it.
//
// Plans are made and used only while StatementPlansOn.
// Held to the text path by ConditionPlanTest.* in tests/unit/condition_plan_test.cpp

#include "../base/short_text.h"

#include <cstdint>

namespace orvan {

enum class ConditionOutcome : std::uint8_t { NoPlan, Holds, Fails };

// The condition of the IF whose words begin at start in CurrentLine (the ScanPos after the
// word IF), decided from its plan;
// NoPlan when there is none that holds now, and the text path must decide it.
[[nodiscard]] ConditionOutcome RunConditionPlan(int start);

// RunConditionPlan for the IF that is the first word of the entry's line, without the line in
// the scanner: the plan made for the condition after the word IF while the scanner held it.
struct PreparedEntry;
[[nodiscard]] ConditionOutcome RunConditionOfLine(const PreparedEntry& entry);

// After the text path decided the condition of the IF at start: makes its plan, unless it has
// one that holds or cannot have one now.
void PlanCondition(int start, const ShortText& condition);

// Forgets every plan.
void ResetConditionPlans();

// How many conditions were decided from a plan since the last reset.
[[nodiscard]] std::uint64_t ConditionPlanRuns();

} // namespace orvan
