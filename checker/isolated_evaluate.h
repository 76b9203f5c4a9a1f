#pragma once
// Evaluates an expression as the translator does when it computes FOR bounds, isolated from
// the arithmetic's run-time errors: a fault (division by zero, overflow, rounding beyond 32
// bits) is captured and handed back as its code, so the checker reports it instead of dying.

#include "line_rules.h"

namespace orvan::check {

// Evaluate, rounded to the nearest integer (halves away from zero), or the run-time error.
[[nodiscard]] BoundValue EvaluateBoundIsolated(const ShortText& text);

} // namespace orvan::check
