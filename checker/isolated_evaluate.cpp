/*
 * Computes loop bounds without letting an arithmetic fault end the checker, and finds what keeps a
 * bound from being a constant. The two functions are independent: one runs the real evaluator
 * under a capture, the other scans the letters of the text and evaluates nothing. A text can
 * therefore have a value and still be no constant.
 */
#include "isolated_evaluate.h"

#include "runtime/base/arithmetic_fault.h"
#include "runtime/base/numbers.h"
#include "runtime/base/text_rules.h"
#include "runtime/eval/evaluate.h"

#include <array>
#include <string_view>

namespace orvan::check {
namespace {

// Names of the numeric evaluator that a constant expression may hold (each written with
// its bracket).
constexpr std::array<std::string_view, 13> NumericFunctions{"NOT(", "SIN(",  "SQRT(", "COS(",  "COT(",
                                                            "TAN(", "ATAN(", "ACOS(", "ASIN(", "ABS(",
                                                            "LOG(", "LN(",   "EXP("};

// Capitals alone count, so the text has to be upper-cased first, as NonConstantWord does.
bool is_letter(char c)
{
    return c >= 'A' && c <= 'Z';
}

} // namespace

BoundValue EvaluateBoundIsolated(const ShortText& text)
{
    // Must exist before Evaluate is called and until the code is read, as it is what catches the
    // fault. The value computed under a fault is thrown away and 0 is returned with the code.
    FaultCapture capture;
    std::int32_t value = RoundToInt32(Evaluate(text));
    return capture.code() == 0 ? BoundValue{value, 0} : BoundValue{0, capture.code()};
}

// Scans from left to right and stops at the first offender: 2*N gives N, RANDOM(6) gives RANDOM,
// and 1.5E+3*SIN(PI) passes as a constant.
std::string NonConstantWord(const ShortText& text)
{
    ShortText upper = UpperOutsideQuotes(text);
    RemoveBlanks(upper);
    std::string_view t = upper.view();
    std::size_t i = 0;
    while (i < t.size()) {
        char c = t[i];
        if (!is_letter(c)) {
            if (c == '"')
                return "\"";
            ++i;
            continue;
        }
        // The exponent of a number: a digit or point before, a digit or sign after.
        if (c == 'E' && i > 0 && ((t[i - 1] >= '0' && t[i - 1] <= '9') || t[i - 1] == '.') &&
            i + 1 < t.size() &&
            ((t[i + 1] >= '0' && t[i + 1] <= '9') || t[i + 1] == '+' || t[i + 1] == '-')) {
            // Skips the E alone; the sign and digits after it are passed over as characters that
            // are not letters. In 2*E nothing numeric stands before the E, so there it is taken as
            // a name.
            ++i;
            continue;
        }
        bool known = false;
        for (std::string_view function : NumericFunctions) {
            // The bracket is part of the match, so SIN without one is treated as a name.
            if (t.substr(i, function.size()) == function) {
                i += function.size();
                known = true;
                break;
            }
        }
        if (known)
            continue;
        if (t.substr(i, 2) == "PI") {
            i += 2;
            continue;
        }
        // Takes the whole name, with its digits, $ and _, so that the message can quote it:
        // TOTAL1+2 gives TOTAL1.
        std::size_t end = i;
        while (end < t.size() &&
               (is_letter(t[end]) || (t[end] >= '0' && t[end] <= '9') || t[end] == '$' || t[end] == '_'))
            ++end;
        return std::string(t.substr(i, end - i));
    }
    return {};
}

} // namespace orvan::check
