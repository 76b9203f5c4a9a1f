#pragma once
// The checks of a counted loop's head: bounds that cannot be computed when the program is
// translated, bounds that are not constants or do not fit the 16-bit counter, a step that
// never ends the loop, and a counter that wraps after the last pass.

#include "line_rules.h"
#include "warnings.h"

#include <cstdint>

namespace orvan::check {

// The warnings for the FOR that the line's counted-loop rule translated.
void CheckCountedLoop(std::int32_t line, const LineOutcome& out, Warnings& warnings);

} // namespace orvan::check
