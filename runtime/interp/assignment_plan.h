#pragma once
// Plans for the numeric assignment LET X = expression. The first time such a statement runs
// it runs on the text path (substitution, Evaluate, the stored number form); then a plan is
// made for it: the target's slot, and the expression read by MakeExpressionPlan with its names
// taken to their slots. Later runs of the same statement text compute the value from the slots'
// values and store its stored number form in the target's slot, skipping the words, the
// substitution and the text evaluation, whenever that is sure to store what the text path
// would store: the store is the one the plan was made in (StoreEpoch), and the expression
// holds to the rules of bound_expression.h.
//
// The statement takes all the words of its line, so it makes no pass of the word loop of its
// own: skipping its words skips nothing a program can observe. Plans are made and used only
// while StatementPlansOn.
// Held to the text path by AssignmentPlanTest.* in tests/unit/assignment_plan_test.cpp

#include "../base/short_text.h"

#include <cstdint>

namespace orvan {

// Runs the LET statement whose target is the next word of CurrentLine from its plan; false
// when there is none that holds now, and the text path must run it.
[[nodiscard]] bool RunAssignmentPlan();

// RunAssignmentPlan for a line that is one LET, run without its text in the scanner (the word
// loop has taken the word LET and made its pass's poll): its plan is the one made for the
// statement after the word LET while the scanner held the line. UseUpWords leaves whatever the
// scanner holds used up, as the statement leaves its own line, so an enclosing line reads on to
// nothing either way.
struct PreparedEntry;
[[nodiscard]] bool RunAssignmentLine(const PreparedEntry& entry);

// After the text path stored a number for the LET statement whose words began at start (the
// ScanPos LET found): makes its plan, unless it has one that holds or cannot have one now.
// target and expression are the target name and the joined expression the text path used.
void PlanAssignment(int start, const ShortText& target, const ShortText& expression);

// Forgets every plan.
void ResetAssignmentPlans();

// How many statements ran from a plan since the last reset: the tests tell by it that a plan
// was taken.
[[nodiscard]] std::uint64_t AssignmentPlanRuns();

} // namespace orvan
