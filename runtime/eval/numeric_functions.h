#pragma once
// The top layer of the evaluator: built-in function calls NAME(argument) and the constant PI,
// replaced by the number text of their values in one scan from left to right. Numbers and
// operator characters pass unchanged. Angles are in radians.

#include "../base/numbers.h"
#include "../base/short_text.h"

#include <string_view>

namespace orvan {

// Pi as the six-byte real holds it (40 significant bits): 3.14159265358830...
inline constexpr Real PI = 863554413089.0 / 274877906944.0;
// ln 10 as the decimal logarithm divides by it: 2.30258509299892 held in 40 bits.
inline constexpr Real DecimalLogDivisor = 632929770924.0 / 274877906944.0;

// The text with every function call and PI replaced by its value. A character that does not
// belong in an expression, a letter that begins no function name, or a name not directly
// followed by its "(" is reported and ends the scan; what was built until then is returned.
[[nodiscard]] ShortText ApplyFunctions(const ShortText& expression);

// The (up to) three characters after the 1-based position.
[[nodiscard]] std::string_view PeekThree(const ShortText& text, int position);

// The value helpers. Outside a function's domain the program ends: a square root or logarithm
// outside it is run-time error 207, a division by zero 200.
[[nodiscard]] Real SquareRoot(Real x);
[[nodiscard]] Real NaturalLog(Real x);
[[nodiscard]] Real DecimalLog(Real x);
[[nodiscard]] Real Tangent(Real x);   // sin(x) / cos(x)
[[nodiscard]] Real Cotangent(Real x); // cos(x) / sin(x)
[[nodiscard]] Real ArcTangent(Real x);
// The angle from the sine x and the cosine sqrt((1 - x)(1 + x)), from -pi/2 to pi/2; 207
// beyond -1 to 1. ASIN(1) is pi/2, not a division by zero.
[[nodiscard]] Real ArcSine(Real x);
// The angle from the cosine x and the sine sqrt((1 - x)(1 + x)), from 0 to pi; 207 beyond -1
// to 1. A negative x gives an angle above pi/2 (ACOS(-0.5) is 2.094395102), and ACOS(0) is
// pi/2, not a division by zero.
[[nodiscard]] Real ArcCosine(Real x);
// The bitwise complement of the rounded value as a signed 32-bit integer: -round(x) - 1.
[[nodiscard]] Real BitwiseNot(Real x);

} // namespace orvan
