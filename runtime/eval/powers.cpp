#include "powers.h"

#include "../base/arithmetic_fault.h"
#include "arithmetic_terms.h"
#include "number_reading.h"
#include "number_text.h"

#include <cmath>

namespace orvan {

namespace {

// ln of the largest number: the exponential accepts arguments up to this magnitude.
constexpr Real MaxExpArgument = 88.02969193111123;

// The 1-based position of the ")" that matches the "(" at open, or past the end of the text.
int matching_close(const ShortText& text, int open)
{
    int depth = 1;
    const int length = text.length();
    for (int i = open + 1; i <= length; ++i) {
        char c = text[i - 1];
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
            return i;
    }
    return length + 1;
}

Real value_of_group(const ShortText& contents)
{
    return EvaluateTerms(ApplyPowers(contents));
}

Real power(Real base, Real exponent)
{
    if (!(base > 0.0)) [[unlikely]] {
        ArithmeticFault(RuntimeErrorCode::InvalidOperation);
        return 0.0;
    }
    return CheckedExp(std::log(base) * exponent);
}

Real apply_factorials(Real value, int count)
{
    for (int n = 0; n < count; ++n)
        value = Factorial(value);
    return value;
}

void insert_number_text(ShortText& text, int after, Real value)
{
    char buffer[NumberTextCapacity];
    int length = WriteNumberText(value, buffer);
    text.insert(after, std::string_view(buffer, static_cast<std::size_t>(length)));
}

} // namespace

Real CheckedExp(Real x)
{
    if (!(std::fabs(x) <= MaxExpArgument)) [[unlikely]] {
        ArithmeticFault(RuntimeErrorCode::Overflow);
        return 0.0;
    }
    return CheckRange(std::exp(x));
}

Real Factorial(Real x)
{
    if (x < 0.0) [[unlikely]] {
        ArithmeticFault(RuntimeErrorCode::DivisionByZero);
        return 0.0;
    }
    if (!(x < 2147483648.0)) [[unlikely]] {
        ArithmeticFault(RuntimeErrorCode::InvalidOperation);
        return 0.0;
    }
    auto count = static_cast<std::uint16_t>(static_cast<std::uint32_t>(x) & 0xFFFFu);
    Real result = 1.0;
    for (unsigned k = 2; k <= count; ++k)
        result = CheckRange(result * k);
    return result;
}

Real TakeExponentOperand(int position, ShortText& text)
{
    const int start = position;
    int p = position + 1;
    int sign = ReadSigns(text, p);
    Real exponent;
    if (text.at(p) == '(') {
        int close = matching_close(text, p);
        ShortText contents = text.substr(p, close - p - 1);
        exponent = sign * value_of_group(contents);
        text.erase(start - 1, close - start + 1);
    } else {
        int end = NumberEnd(text, p);
        exponent = sign * TextToNumber(text.view().substr(static_cast<std::size_t>(p - 1),
                                                          static_cast<std::size_t>(end - p)));
        text.erase(start - 1, end - start);
    }
    return exponent;
}

int CountFactorialMarks(int& position, ShortText& text)
{
    int count = 0;
    while (text.at(position) == '!') {
        ++count;
        --position;
    }
    ++position;
    text.erase(position - 1, count);
    return count;
}

Real TakeBaseOperand(int& position, ShortText& text)
{
    int p = position - 1;
    const int end = p;
    Real base;
    if (text.at(end) == ')') {
        int depth = 1;
        while (p > 1 && depth > 0) {
            --p;
            char c = text[p - 1];
            if (c == ')')
                ++depth;
            else if (c == '(')
                --depth;
        }
        if (depth == 0) {
            ShortText contents = text.substr(p, end - p - 1);
            base = value_of_group(contents);
            text.erase(p - 1, end - p + 1);
            p -= 1;
        } else {
            // No matching "(": the scan stopped at the start of the text, whose characters up
            // to the ")" are taken as a base that reads as 0.
            text.erase(0, end);
            p = 0;
            base = 0.0;
        }
    } else {
        while (p >= 1 && (IsNumberChar(text[p - 1]) || (IsSignChar(text[p - 1]) && text.at(p - 1) == 'E')))
            --p;
        if (IsSignChar(text.at(p)) && (p == 1 || IsOperatorChar(text.at(p - 1))))
            --p;
        base =
            TextToNumber(text.view().substr(static_cast<std::size_t>(p), static_cast<std::size_t>(end - p)));
        text.erase(p, end - p);
    }
    position = p;
    return base;
}

ShortText ApplyPowers(const ShortText& expression)
{
    ShortText text = expression;
    // Most texts hold neither; they pass unchanged.
    if (!text.contains('^') && !text.contains('!'))
        return text;
    int p = text.length();
    while (p >= 1) {
        char c = text[p - 1];
        if (c == '^') {
            Real exponent = TakeExponentOperand(p, text);
            Real base;
            if (text.at(p - 1) == '!') {
                --p;
                int marks = CountFactorialMarks(p, text);
                base = apply_factorials(TakeBaseOperand(p, text), marks);
            } else {
                base = TakeBaseOperand(p, text);
            }
            insert_number_text(text, p, power(base, exponent));
        } else if (c == '!') {
            int marks = CountFactorialMarks(p, text);
            Real base = apply_factorials(TakeBaseOperand(p, text), marks);
            insert_number_text(text, p, base);
        } else {
            --p;
        }
    }
    return text;
}

} // namespace orvan
