#pragma once
// Expressions the translator would compute: evaluated as it computes FOR bounds, isolated from
// the arithmetic's run-time errors (a fault is captured and handed back as its code, so the
// checker reports it instead of dying), and the words that keep an expression from being a
// constant.

#include "runtime/base/short_text.h"

#include <cstdint>
#include <string>

namespace orvan::check {

// The rounded value of an expression, or the run-time error that ended its evaluation (200,
// 205 or 207; 0 when none).
struct BoundValue {
    std::int32_t value = 0;
    int runtime_error = 0;
};

// Evaluate, rounded to the nearest integer (halves away from zero), or the run-time error.
[[nodiscard]] BoundValue EvaluateBoundIsolated(const ShortText& text);

// The first word of text that a constant expression cannot hold: a name (the translator has
// no variables), "\"" for a quoted text, or RANDOM, which is drawn once at translation time.
// Empty when constant.
[[nodiscard]] std::string NonConstantWord(const ShortText& text);

} // namespace orvan::check
