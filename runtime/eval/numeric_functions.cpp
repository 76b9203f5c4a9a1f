/*
 * Turns an expression text with function calls and PI into one that holds just numbers, operators
 * and brackets. ApplyFunctions finds a call in the Functions table, evaluates its bracketed
 * argument through itself, ApplyPowers and EvaluateTerms in that order, and appends the result as
 * number text. The value functions send domain errors to ArithmeticFault, and each call's result
 * is range-checked before it is written. No state is kept between calls, so nested calls simply
 * recurse.
 */
#include "numeric_functions.h"

#include "../base/arithmetic_fault.h"
#include "../base/error_reports.h"
#include "arithmetic_terms.h"
#include "expression_check.h"
#include "number_reading.h"
#include "number_text.h"
#include "powers.h"

#include <array>
#include <cmath>

namespace orvan {

namespace {

Real quotient(Real dividend, Real divisor)
{
    // Only an exact zero is a fault here; a tiny divisor gives a large quotient, which CheckRange
    // then tests.
    if (divisor == 0.0) [[unlikely]] {
        ArithmeticFault(RuntimeErrorCode::DivisionByZero);
        return 0.0;
    }
    return CheckRange(dividend / divisor);
}

using Function = Real (*)(Real);

// std::sin, std::cos and std::fabs are overloaded, so these wrappers give the table one plain
// Real(Real) function to point to.
Real sine(Real x)
{
    return std::sin(x);
}
Real cosine(Real x)
{
    return std::cos(x);
}
Real absolute(Real x)
{
    return std::fabs(x);
}

// A function name: its first letter, the characters that follow it up to and including the
// "(" of the argument, and its value.
struct FunctionName {
    char first;
    std::string_view rest;
    Function value;
};

// Tried in this order; the first match wins.
constexpr std::array Functions{
    FunctionName{'N', "OT(", BitwiseNot},  FunctionName{'S', "IN(", sine},
    FunctionName{'S', "QRT(", SquareRoot}, FunctionName{'C', "OS(", cosine},
    FunctionName{'C', "OT(", Cotangent},   FunctionName{'T', "AN(", Tangent},
    FunctionName{'A', "TAN(", ArcTangent}, FunctionName{'A', "COS(", ArcCosine},
    FunctionName{'A', "SIN(", ArcSine},    FunctionName{'A', "BS(", absolute},
    FunctionName{'L', "OG(", DecimalLog},  FunctionName{'L', "N(", NaturalLog},
    FunctionName{'E', "XP(", CheckedExp},
};
// ApplyFunctions steps over rest to land on the bracket, so an entry must end with one.
static_assert([] {
    for (const FunctionName& name : Functions)
        if (name.rest.empty() || name.rest.back() != '(')
            return false;
    return true;
}());

// The characters that pass through unchanged.
constexpr bool passes_through(char c)
{
    switch (c) {
    case '+':
    case '-':
    case '&':
    case '|':
    case '*':
    case '/':
    case '(':
    case ')':
    case '^':
    case '!':
        return true;
    default:
        return false;
    }
}

} // namespace

Real SquareRoot(Real x)
{
    if (x < 0.0) [[unlikely]] {
        ArithmeticFault(RuntimeErrorCode::InvalidOperation);
        return 0.0;
    }
    return std::sqrt(x);
}

Real NaturalLog(Real x)
{
    // The negated comparison catches NaN as well as zero and negative values.
    if (!(x > 0.0)) [[unlikely]] {
        ArithmeticFault(RuntimeErrorCode::InvalidOperation);
        return 0.0;
    }
    return std::log(x);
}

Real DecimalLog(Real x)
{
    return NaturalLog(x) / DecimalLogDivisor;
}

Real Tangent(Real x)
{
    return quotient(std::sin(x), std::cos(x));
}

Real Cotangent(Real x)
{
    return quotient(std::cos(x), std::sin(x));
}

Real ArcTangent(Real x)
{
    return std::atan(x);
}

// The arctangent of the quotient of the two legs would put ACOS of a negative x in the wrong
// quadrant and divide by zero at the ends of the range; the two-argument arctangent keeps
// the quadrant and takes a zero leg.
Real ArcSine(Real x)
{
    // Beyond -1 to 1 one factor is negative, so SquareRoot raises the domain fault: x = 2 gives -1
    // * 3 = -3.
    return std::atan2(x, SquareRoot((1.0 - x) * (1.0 + x)));
}

Real ArcCosine(Real x)
{
    return std::atan2(SquareRoot((1.0 - x) * (1.0 + x)), x);
}

Real BitwiseNot(Real x)
{
    return static_cast<Real>(~RoundToInt32(x));
}

std::string_view PeekThree(const ShortText& text, int position)
{
    // A 1-based position is the 0-based index of the character after it. Clamping to the length
    // gives an empty view at the end, where substr would otherwise throw.
    return text.view().substr(static_cast<std::size_t>(std::min(position, text.length())), 3);
}

ShortText ApplyFunctions(const ShortText& expression)
{
    ShortText out;
    const int length = expression.length();
    int i = 1;
    while (i <= length) {
        char c = expression[i - 1];
        if (passes_through(c)) {
            out.append(c);
            ++i;
        } else if (IsDigitChar(c) || c == '.') {
            int end = NumberEnd(expression, i);
            out.append(
                expression.view().substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(end - i)));
            i = end;
        } else if (c == 'P') {
            if (expression.at(i + 1) == 'I') {
                i += 2;
                // The text receives 3.141592654, so the later layers compute with that rounded
                // value.
                AppendNumberText(out, PI);
            } else {
                ReportErrorAt(expression, i);
            }
        } else {
            const FunctionName* match = nullptr;
            std::string_view three = PeekThree(expression, i);
            for (const FunctionName& name : Functions) {
                if (name.first != c)
                    continue;
                // three cannot hold a four-character rest, so the last character is tested apart:
                // for "SQRT(" at 1, "QRT" and then position 5. A shorter rest is compared as a
                // prefix: "LN(2" matches "N(" against "N(2".
                bool matches = name.rest.size() == 4
                                   ? three == name.rest.substr(0, 3) && expression.at(i + 4) == name.rest[3]
                                   : PeekThree(expression, i).substr(0, name.rest.size()) == name.rest;
                if (matches) {
                    match = &name;
                    break;
                }
            }
            if (match == nullptr) {
                ReportErrorAt(expression, i);
                continue;
            }
            i += static_cast<int>(match->rest.size()); // onto the "("
            ShortText argument = BracketContents(expression, i);
            // Inner calls become text first: in SQRT(ABS(-4)) the argument turns into
            // "4.000000000", and the whole into "2.000000000".
            Real x = EvaluateTerms(ApplyPowers(ApplyFunctions(argument)));
            AppendNumberText(out, CheckRange(match->value(x)));
        }
    }
    return out;
}

} // namespace orvan
