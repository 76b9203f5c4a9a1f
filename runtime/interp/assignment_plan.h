#pragma once
// Plans for the numeric assignment LET X = expression. The first time such a statement runs
// it runs on the text path (substitution, Evaluate, the stored number form); then a plan is
// made for it: the target's slot, and the expression read by MakeExpressionPlan with its names
// taken to their slots. Later runs of the same statement text compute the value from the slots'
// values and store its stored number form in the target's slot, skipping the words, the
// substitution and the text evaluation, whenever that is sure to store what the text path
// would store:
//
// - The store is the one the plan was made in (StoreEpoch). Names are only ever added to a
//   store, so each added name is checked once, as every name was when the plan was made.
// - Every name in the expression is a stored name with a character no value text holds; and
//   every stored name can occur in the text at no step of the substitution but where the
//   expression names it: it holds a character that neither the expression nor a value text
//   holds, or it is made of name characters, holds one that no value text holds, and is part
//   of no younger name of the expression (an older one is replaced before it is searched for).
//   Then the substitution puts each value where its name stands and changes nothing else,
//   whatever the values are.
// - Every value is a stored number form or a plain decimal integer of at most 15 digits, read
//   as the evaluator reads it. Any other value (a text where a number was) takes the text path
//   for that run.
// - No step would end the program: a division by zero or an overflow takes the text path,
//   which reports it.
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
