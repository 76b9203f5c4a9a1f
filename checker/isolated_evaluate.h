#pragma once
// Evaluates an expression as the translator does when it computes FOR bounds, in a child
// process: an evaluation that ends with a run-time error (division by zero, overflow,
// rounding beyond 32 bits) ends the child, and the checker reports the code instead of dying.

#include "line_rules.h"

namespace orvan::check {

// Evaluate, rounded to the nearest integer (halves away from zero), or the run-time error.
[[nodiscard]] BoundValue EvaluateBoundIsolated(const ShortText& text);

} // namespace orvan::check
