#pragma once
// Plans for the string assignment LET T$ = expression, beside those of numeric LET
// (assignment_plan.h) and found the same way (plan_table.h). The first time such a statement
// runs it runs on the text path (substitution, EvaluateString); then a plan is made for it:
// the target's slot, and the expression read by MakeStringPlan with its names taken to their
// slots. Later runs give the value from the slots' values, whenever that is sure to store what
// the text path would store:
//
// - The store is the one the plan was made in (StoreEpoch); names added since are checked once.
// - Every stored name can occur in the text at no step of the substitution but where the
//   expression names it: it holds a character that neither the expression nor a double quote
//   is, or it is made of name characters and "$" and occurs in the expression only inside the
//   expression's names, each of them either the name itself or older than it (replaced by
//   the time it is searched for).
// - No value holds a character of any stored name, nor one of `" , ( ) $`: so no name can
//   form inside or across a value, the quotes pair as written, and the string function reads
//   the shape's own brackets, commas and name. A value that holds one takes the text path for
//   that run. What the store knows of a value's characters (variable_store.h: ValueCharSets)
//   settles most runs without a look at the value; the plan tells the store the characters of
//   its operands as those of the value it writes.
// - The text after substitution stays within 255 characters at every step, so nothing is cut.
//
// Plans are made and used only while StatementPlansOn.
// Held to the text path by StringAssignmentPlanTest.* in
// tests/unit/string_assignment_plan_test.cpp

#include "../base/short_text.h"

#include <cstdint>

namespace orvan {

// Runs the string LET statement whose target is the next word of CurrentLine from its plan;
// false when there is none that holds now, and the text path must run it.
[[nodiscard]] bool RunStringAssignmentPlan();

// The same for a line that is one string LET, as RunAssignmentLine (assignment_plan.h).
struct PreparedEntry;
[[nodiscard]] bool RunStringAssignmentLine(const PreparedEntry& entry);

// After the text path stored a string for the LET statement whose words began at start: makes
// its plan, unless it has one that holds or cannot have one now. target and expression are
// the target name and the joined expression the text path used.
void PlanStringAssignment(int start, const ShortText& target, const ShortText& expression);

// Forgets every plan.
void ResetStringAssignmentPlans();

// How many statements ran from a plan since the last reset.
[[nodiscard]] std::uint64_t StringAssignmentPlanRuns();

} // namespace orvan
