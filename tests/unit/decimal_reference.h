#pragma once
// An independent reference for the evaluator's number text, for tests: the C library's exact
// decimal expansion of a double, rounded by hand on its digit string (halves of the last kept
// digit up, at most 11 significant digits and 9 decimals).

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace orvan::testing {

// The reference: the exact decimal expansion from the C library (exact for these precisions),
// rounded by hand on its digit string.
struct Decimal {
    std::string digits; // without the point
    int point = 0;      // digits before the point
};

// Adds one at digit index, carrying to the left; may grow the string by a leading "1".
inline void increment_at(Decimal& number, int index)
{
    for (int i = index; i >= 0; --i) {
        if (number.digits[static_cast<std::size_t>(i)] != '9') {
            ++number.digits[static_cast<std::size_t>(i)];
            return;
        }
        number.digits[static_cast<std::size_t>(i)] = '0';
    }
    number.digits.insert(number.digits.begin(), '1');
    ++number.point;
}

// The exact decimal digits of magnitude (at least 9 decimals), as a digit string with its
// point position.
inline Decimal expand(double magnitude, int decimals)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, magnitude);
    std::string text = buffer;
    std::size_t dot = text.find('.');
    return Decimal{text.substr(0, dot) + text.substr(dot + 1), static_cast<int>(dot)};
}

inline std::string reference_number_text(double value)
{
    std::string sign = value < 0 ? "-" : "";
    double magnitude = std::fabs(value);
    if (magnitude < 1e-12)
        return sign + "0.000000000";
    // As many decimals as the double has fraction bits make the expansion exact.
    int exponent;
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(std::frexp(magnitude, &exponent), 53));
    int exact_decimals = std::max(12, 53 - exponent - std::countr_zero(mantissa));
    // Twelve decimals are enough unless their rounding carried into the deciding digit, which
    // leaves only zeros after it.
    Decimal number = expand(magnitude, 12);
    std::size_t first = number.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        number = expand(magnitude, exact_decimals);
        first = number.digits.find_first_not_of('0');
    }
    int k = number.point - 1 - static_cast<int>(first);
    int kept = std::min(11, k + 10);
    int decide = static_cast<int>(first) + kept;
    if (exact_decimals > 12 &&
        number.digits.find_first_not_of('0', static_cast<std::size_t>(std::max(decide + 1, 0))) ==
            std::string::npos) {
        number = expand(magnitude, exact_decimals);
        first = number.digits.find_first_not_of('0');
        k = number.point - 1 - static_cast<int>(first);
        kept = std::min(11, k + 10);
        decide = static_cast<int>(first) + kept;
    }
    if (kept < 0)
        return sign + "0.000000000";
    bool up = number.digits[static_cast<std::size_t>(decide)] >= '5';
    for (std::size_t i = static_cast<std::size_t>(decide); i < number.digits.size(); ++i)
        number.digits[i] = '0';
    if (up)
        increment_at(number, decide - 1);
    std::string integer = number.digits.substr(0, static_cast<std::size_t>(number.point));
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
    return sign + integer + "." + number.digits.substr(static_cast<std::size_t>(number.point), 9);
}

} // namespace orvan::testing
