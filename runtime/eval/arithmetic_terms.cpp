/*
 * Reduces an expression to one number by moving it, left to right, into an accumulated text where
 * only signed numbers remain to be summed. Numbers and signs are copied across; a bracket group is
 * evaluated by recursion and enters as number text. A product-level operator takes the last number
 * back out of that text, combines it with the operand that follows and writes the result in its
 * place. SumTerms then adds up what is left, so products bind tighter than sums.
 */
#include "arithmetic_terms.h"

#include "../base/arithmetic_fault.h"
#include "../base/error_reports.h"
#include "expression_check.h"
#include "number_reading.h"
#include "number_text.h"

namespace orvan {

namespace {

// The operators of the product level; the run of signs after one of them is multiplied into
// its left operand.
Real combine(char op, int sign, Real left, Real right)
{
    switch (op) {
    case '*':
        return CheckRange(sign * left * right);
    case '/':
        if (right == 0.0) [[unlikely]] {
            // When the fault is only recorded by a FaultCapture, evaluation carries on with 0 as
            // the quotient.
            ArithmeticFault(RuntimeErrorCode::DivisionByZero);
            return 0.0;
        }
        return CheckRange(sign * left / right);
    default: {
        // The sign is applied to the rounded left operand; -(-2^31) wraps as 32-bit
        // arithmetic does.
        std::int64_t signed_left = static_cast<std::int64_t>(sign) * RoundToInt32(left);
        auto a = static_cast<std::uint32_t>(static_cast<std::uint64_t>(signed_left));
        auto b = static_cast<std::uint32_t>(RoundToInt32(right));
        // 6&-3 reaches this as -6 & 3, which gives 2.
        std::uint32_t bits = op == '&' ? (a & b) : (a | b);
        return static_cast<Real>(static_cast<std::int32_t>(bits));
    }
    }
}

} // namespace

Real EvaluateTerms(const ShortText& expression)
{
    ShortText accumulated;
    const int length = expression.length();
    int i = 1;
    while (i <= length) {
        char c = expression[i - 1];
        if (c == '+' || c == '-') {
            accumulated.append(c);
            ++i;
        } else if (IsDigitChar(c) || c == '.') {
            int end = NumberEnd(expression, i);
            accumulated.append(
                expression.view().substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(end - i)));
            i = end;
        } else if (c == '(') {
            ShortText contents = BracketContents(expression, i);
            AppendNumberText(accumulated, EvaluateTerms(contents));
        } else if (c == '*' || c == '/' || c == '&' || c == '|') {
            ++i;
            int sign = ReadSigns(expression, i);
            Real right;
            char next = expression.at(i);
            if (IsNumberChar(next)) {
                right = ReadNumber(expression, i);
            } else if (next == '(') {
                ShortText contents = BracketContents(expression, i);
                right = EvaluateTerms(contents);
            } else {
                ReportErrorAt(expression, i);
                // The left operand has not been taken out yet, so it still counts in the sum: "5*"
                // gives 5.
                break;
            }
            // These operators share one level, so 6|1*2 is (6|1)*2 = 14.
            Real left = TakeTrailingNumber(accumulated);
            AppendNumberText(accumulated, combine(c, sign, left, right));
        } else {
            ReportErrorAt(expression, i);
        }
    }
    return SumTerms(accumulated);
}

Real SumTerms(const ShortText& terms)
{
    const int length = terms.length();
    int i = 1;
    // 10-4+1 runs as 10, 6, 7, with the range checked after each step.
    Real sum = ReadNumber(terms, i);
    while (i <= length) {
        char c = terms[i - 1];
        ++i;
        if (c == '+')
            sum = CheckRange(sum + ReadNumber(terms, i));
        else if (c == '-')
            sum = CheckRange(sum - ReadNumber(terms, i));
    }
    return sum;
}

} // namespace orvan
