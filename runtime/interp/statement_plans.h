#pragma once
// The switch between the two ways a statement line runs: from a plan made the first time the
// line runs, or on the text path alone (scanner, substitution and evaluation of texts, every
// time). The text path is the reference; a plan never gives a result that differs from it in
// anything a program, a file or the screen can observe. `--no-plans` and ORVAN_PLANS=0 turn
// plans off, for the differential tests and for a user who suspects one.

namespace orvan {

// True while plans may be made and used; the start-up sets it from the options.
extern bool StatementPlansOn;

// Plans on unless ORVAN_PLANS is "0" in the environment, or off when plans_off is given.
void ChooseStatementPlans(bool plans_off);

} // namespace orvan
