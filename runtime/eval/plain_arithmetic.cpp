#include "plain_arithmetic.h"

#include "number_reading.h"
#include "number_text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace orvan {

namespace {

// One signed number of the accumulated text: the signs in front of it and its value as its
// text reads without them.
// No initialisers: the list is filled as the text is read, and a call must not pay for
// clearing all of it.
struct Term {
    char op;         // the first sign, the operator of the sum (for every term but the first)
    bool negative;   // an odd number of "-" among the signs after op (all signs for the first)
    int sign_count;  // signs in front of the number, op included
    int text_length; // characters of the number's text
    Real value;
};

// 255 characters hold at most 128 numbers with a sign between each two.
constexpr int MaxTerms = 128;

// The range test of every computed value, without ending the program: false beyond the range.
bool held_to_range(Real& value)
{
    if (!(std::fabs(value) <= MaxReal))
        return false;
    value = CheckRange(value);
    return true;
}

// Whether rounding the value gives a signed 32-bit integer, without ending the program when
// it does not.
bool rounds_to_int32(Real value)
{
    Real rounded = std::round(value);
    return rounded >= -2147483648.0 && rounded <= 2147483647.0;
}

// Writes a product back as the layers do: its number text, whose "-" joins the signs in front.
void write_back(Term& term, Real product)
{
    // A whole number of at most 11 digits is written with all its digits and nine zero
    // decimals and reads back as itself.
    Real magnitude = std::fabs(product);
    if (magnitude >= 1.0 && magnitude < 1e11 && magnitude == std::floor(magnitude)) {
        int digits = 1;
        for (Real limit = 10.0; magnitude >= limit; limit *= 10.0)
            ++digits;
        if (product < 0.0) {
            term.negative = !term.negative;
            ++term.sign_count;
        }
        term.text_length = digits + 10;
        term.value = magnitude;
        return;
    }
    char buffer[NumberTextCapacity];
    int length = WriteNumberText(product, buffer);
    std::string_view text(buffer, static_cast<std::size_t>(length));
    if (!text.empty() && text[0] == '-') {
        term.negative = !term.negative;
        ++term.sign_count;
        text.remove_prefix(1);
    }
    term.text_length = static_cast<int>(text.size());
    term.value = TextToNumber(text);
}

} // namespace

bool EvaluatePlainArithmetic(const ShortText& text, Real& value)
{
    std::array<Term, MaxTerms> terms; // default-initialised: no clearing
    int count = 0;
    int accumulated = 0; // the length of the layers' accumulated text
    const int length = text.length();
    const char* chars = text.data();
    int i = 0;
    while (i < length) {
        char c = chars[i];
        if (c == '*' || c == '/' || c == '&' || c == '|') {
            if (count == 0)
                return false;
            ++i;
            bool negative = false;
            for (; i < length && IsSignChar(chars[i]); ++i)
                negative ^= chars[i] == '-';
            if (i == length || !(IsDigitChar(chars[i]) || chars[i] == '.'))
                return false;
            int end = NumberEnd(text, i + 1) - 1;
            if (IsSignChar(chars[end - 1]))
                return false; // as for the numbers of the sum, below
            Real right = TextToNumber(std::string_view(chars + i, static_cast<std::size_t>(end - i)));
            if (right == 0.0)
                return false; // as for the numbers of the sum, below
            i = end;
            Term& left = terms[static_cast<std::size_t>(count - 1)];
            // The layers take the sign in front of the left number with it when that sign
            // begins the text or follows another sign.
            if (left.sign_count >= (count == 1 ? 1 : 2))
                return false;
            int sign = negative ? -1 : 1;
            Real product;
            if (c == '*') {
                product = sign * left.value * right;
                if (!held_to_range(product))
                    return false;
            } else if (c == '/') {
                product = sign * left.value / right;
                if (!held_to_range(product))
                    return false;
            } else {
                // The bitwise operators work on the rounded operands, the sign applied to the
                // left one; -(-2^31) wraps as 32-bit arithmetic does.
                if (!rounds_to_int32(left.value) || !rounds_to_int32(right))
                    return false;
                std::int64_t signed_left = static_cast<std::int64_t>(sign) * RoundToInt32(left.value);
                auto a = static_cast<std::uint32_t>(static_cast<std::uint64_t>(signed_left));
                auto b = static_cast<std::uint32_t>(RoundToInt32(right));
                std::uint32_t bits = c == '&' ? (a & b) : (a | b);
                product = static_cast<Real>(static_cast<std::int32_t>(bits));
            }
            accumulated -= left.sign_count + left.text_length;
            write_back(left, product);
            accumulated += left.sign_count + left.text_length;
        } else if (IsSignChar(c) || (count == 0 && (IsDigitChar(c) || c == '.'))) {
            // A term: its signs (the first one is the operator of the sum, except in front
            // of the first term) and its number.
            if (count == MaxTerms)
                return false;
            Term& term = terms[static_cast<std::size_t>(count)];
            term.op = '+';
            term.negative = false;
            term.sign_count = 0;
            if (count > 0) {
                term.op = c;
                term.sign_count = 1;
                ++i;
            }
            for (; i < length && IsSignChar(chars[i]); ++i) {
                term.negative ^= chars[i] == '-';
                ++term.sign_count;
            }
            if (i == length || !(IsDigitChar(chars[i]) || chars[i] == '.'))
                return false;
            int end = NumberEnd(text, i + 1) - 1;
            // A number text that ends with the sign of its exponent ("5E+") is followed by
            // an operator that the layers would take for a number's own sign.
            if (IsSignChar(chars[end - 1]))
                return false;
            term.text_length = end - i;
            term.value =
                TextToNumber(std::string_view(chars + i, static_cast<std::size_t>(term.text_length)));
            // A number text that reads as 0 may be malformed, and the sum reads a malformed
            // one as 0 whatever its signs, a well-formed one with them: left to the layers.
            if (term.value == 0.0)
                return false;
            i = end;
            accumulated += term.sign_count + term.text_length;
            ++count;
        } else {
            return false;
        }
        if (accumulated > ShortText::Capacity)
            return false;
    }
    if (count == 0)
        return false;

    const Term& first = terms[0];
    Real sum = first.negative ? -first.value : first.value;
    for (int t = 1; t < count; ++t) {
        const Term& term = terms[static_cast<std::size_t>(t)];
        Real number = term.negative ? -term.value : term.value;
        sum = term.op == '+' ? sum + number : sum - number;
        if (!held_to_range(sum))
            return false;
    }
    value = sum;
    return true;
}

} // namespace orvan
