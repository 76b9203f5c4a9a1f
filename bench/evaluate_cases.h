#pragma once
// The expressions the evaluator's benchmarks and instruction counts run.

#include <array>
#include <string_view>

namespace orvan::bench {

struct EvaluateCase {
    std::string_view name;
    std::string_view expression;
};

inline constexpr std::array EvaluateCases{
    // The body of LET TELLER = TELLER+1 after substitution.
    EvaluateCase{"increment", " 1.0000000000E+00+1"},
    // A comparison of two stored numbers, as an IF condition holds it.
    EvaluateCase{"comparison", " 1.0000000000E+00< 2.5000000000E+00"},
    // A function, a power and brackets.
    EvaluateCase{"mixed", "SQRT( 2.0000000000E+00^2+(3*4-1)/2)*SIN(0.5)"},
};

} // namespace orvan::bench
