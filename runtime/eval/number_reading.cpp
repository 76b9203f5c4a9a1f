#include "number_reading.h"

#include "number_text.h"

#include "../base/decimal_reading.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace orvan {

namespace {

// Powers of ten that doubles hold exactly.
constexpr std::array<double, 23> ExactPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The reading of an unsigned number text at the start of [p, end): digits with at most one
// point (at least one of them), then optionally "E" (or "e" where allowed), an optional sign
// and at least one digit. stop is where the reading ended; well_formed is false when there is
// no mantissa or an exponent mark without digits. The value is 0 for an exponent outside -63
// to 63 and for a value outside the number range.
struct Reading {
    Real value;
    const char* stop;
    bool well_formed;
};

Reading read_unsigned(const char* p, const char* end, bool lower_case_exponent)
{
    const char* const number_start = p;
    // The digits are gathered as an integer: value = mantissa * 10^exponent. Up to 19 digits
    // fit at once; a longer run is read again, keeping 19 significant digits and noting
    // whether a non-zero digit was left out.
    std::uint64_t mantissa = 0;
    const char* integer_start = p;
    while (p < end && IsDigitChar(*p))
        mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    auto integer_digits = static_cast<std::size_t>(p - integer_start);
    const char* fraction_start = p;
    std::size_t fraction_digits = 0;
    bool seen_mantissa = integer_digits > 0;
    if (p < end && *p == '.') {
        fraction_start = ++p;
        while (p < end && IsDigitChar(*p))
            mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        fraction_digits = static_cast<std::size_t>(p - fraction_start);
        seen_mantissa = true; // a lone point reads as 0
    }
    if (!seen_mantissa)
        return {0.0, p, false};
    int exponent = -static_cast<int>(fraction_digits);
    bool inexact = false;
    if (integer_digits + fraction_digits > 19) {
        mantissa = 0;
        exponent = 0;
        int significant = 0;
        auto take = [&](char c, bool in_fraction) {
            auto digit = static_cast<unsigned>(c - '0');
            if (significant < 19) {
                mantissa = mantissa * 10 + digit;
                significant += mantissa != 0;
                exponent -= in_fraction;
            } else {
                exponent += !in_fraction;
                inexact |= digit != 0;
            }
        };
        for (std::size_t d = 0; d < integer_digits; ++d)
            take(integer_start[d], false);
        for (std::size_t d = 0; d < fraction_digits; ++d)
            take(fraction_start[d], true);
    }

    int explicit_exponent = 0;
    if (p < end && (*p == 'E' || (lower_case_exponent && *p == 'e'))) {
        ++p;
        bool negative_exponent = false;
        if (p < end && IsSignChar(*p))
            negative_exponent = *p++ == '-';
        if (p == end || !IsDigitChar(*p))
            return {0.0, p, false};
        for (; p < end && IsDigitChar(*p); ++p)
            if (explicit_exponent < 1000)
                explicit_exponent = explicit_exponent * 10 + (*p - '0');
        if (explicit_exponent > 63)
            return {0.0, p, true};
        if (negative_exponent)
            explicit_exponent = -explicit_exponent;
    }
    if (mantissa == 0)
        return {0.0, p, true};

    exponent += explicit_exponent;
    // Trailing zeros ("1000.000000000") are taken out of a mantissa too wide for the exact
    // path.
    while (mantissa > (std::uint64_t{1} << 53) && mantissa % 10 == 0) {
        mantissa /= 10;
        ++exponent;
    }
    double value;
    if (!inexact && mantissa <= (std::uint64_t{1} << 53) && exponent >= -22 && exponent <= 22) {
        // One correctly rounded operation on exact operands.
        auto m = static_cast<double>(mantissa);
        value = exponent >= 0 ? m * ExactPowersOfTen[static_cast<std::size_t>(exponent)]
                              : m / ExactPowersOfTen[static_cast<std::size_t>(-exponent)];
    } else {
        // Long or far-out texts: the standard library's correctly rounded reading of the
        // characters already checked above.
        value = 0.0;
        if (!ReadDecimal(std::string_view(number_start, static_cast<std::size_t>(p - number_start)), value))
            return {0.0, p, true};
    }
    if (!(value <= MaxReal) || value < MinReal)
        value = 0.0;
    return {value, p, true};
}

// Whether the eight characters are all digits: no byte borrows or carries into the next one
// unless it is no digit itself, and a byte that is no digit sets its high bit in one of the
// three words.
bool eight_digits(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    constexpr std::uint64_t Zeros = 0x3030303030303030u;
    constexpr std::uint64_t PastNine = 0x4646464646464646u;
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    return (((word - Zeros) | (word + PastNine) | word) & HighBits) == 0;
}

// The value of eight digits (eight_digits holds): pairs, then fours, then the eight joined by
// multiplications, in the order the characters stand in memory.
std::uint64_t eight_digits_value(const char* p)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        word = ((word & 0x0F0F0F0F0F0F0F0Fu) * 2561) >> 8;
        word = ((word & 0x00FF00FF00FF00FFu) * 6553601) >> 16;
        return ((word & 0x0000FFFF0000FFFFu) * 42949672960001u) >> 32;
    } else {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value = value * 10 + static_cast<std::uint64_t>(p[i] - '0');
        return value;
    }
}

// The stored number form after its sign, "D.DDDDDDDDDDE+XX", read where the exact path of
// read_unsigned would read it: eleven digits are below 2^53, so for a decimal exponent within
// the exact powers of ten the value is the one correctly rounded operation on them. false
// for every other text, and for an exponent past that reach (read_unsigned reads those).
bool read_stored_form(const char* p, const char* end, Real& value)
{
    constexpr int FormLength = StoredNumberLength - 1;
    if (end - p != FormLength || p[1] != '.' || p[12] != 'E' || !IsSignChar(p[13]))
        return false;
    auto digit = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; };
    unsigned first = digit(p[0]);
    unsigned high = digit(p[14]);
    unsigned low = digit(p[15]);
    if (first > 9 || high > 9 || low > 9 || !eight_digits(p + 2) || !eight_digits(p + 4))
        return false;
    // The ten digits after the point: eight at once, then the last two.
    std::uint64_t mantissa =
        first * 10'000'000'000u + eight_digits_value(p + 2) * 100 + digit(p[10]) * 10u + digit(p[11]);
    int explicit_exponent = static_cast<int>(high * 10 + low);
    if (explicit_exponent > 63)
        return false;
    if (mantissa == 0) {
        value = 0.0;
        return true;
    }
    int exponent = (p[13] == '-' ? -explicit_exponent : explicit_exponent) - 10;
    if (exponent < -22 || exponent > 22)
        return false;
    auto m = static_cast<double>(mantissa);
    value = exponent >= 0 ? m * ExactPowersOfTen[static_cast<std::size_t>(exponent)]
                          : m / ExactPowersOfTen[static_cast<std::size_t>(-exponent)];
    if (!(value <= MaxReal) || value < MinReal)
        value = 0.0;
    return true;
}

// The shape of the stored number form at p (which has its 16 characters): a digit, ".", ten
// digits, "E", a sign and two digits. The walk over number characters takes all of them.
// read_stored_form checks the same shape with the digit values it goes on to use: calling
// this instead counted 17 instructions more per iteration of a counted loop.
bool stored_form_run(const char* p)
{
    return p[12] == 'E' && p[1] == '.' && IsSignChar(p[13]) && IsDigitChar(p[0]) && IsDigitChar(p[14]) &&
           IsDigitChar(p[15]) && eight_digits(p + 2) && eight_digits(p + 4);
}

} // namespace

int NumberEnd(const ShortText& text, int position)
{
    if (position < 1)
        return position;
    const char* chars = text.data();
    const char* end = chars + text.length();
    const char* p = chars + position - 1;
    // A stored number form is passed at once; the walk goes on after it as it would have.
    if (end - p >= StoredNumberLength - 1 && stored_form_run(p))
        p += StoredNumberLength - 1;
    while (p < end && IsNumberChar(*p)) {
        char c = *p++;
        if (c == 'E' && p < end && IsSignChar(*p))
            ++p;
    }
    return static_cast<int>(p - chars) + 1;
}

int ReadSigns(const ShortText& text, int& position)
{
    int sign = 1;
    for (char c = text.at(position); IsSignChar(c); c = text.at(++position))
        if (c == '-')
            sign = -sign;
    return sign;
}

Real ReadNumber(const ShortText& text, int& position)
{
    int sign = ReadSigns(text, position);
    if (position < 1 || position > text.length())
        return 0.0;
    // The number text is read where it stands; only when the reading stops short of the end
    // of the run of number characters is the run malformed, and it reads as 0.
    const char* begin = text.data() + position - 1;
    const char* end = text.data() + text.length();
    Reading reading = read_unsigned(begin, end, false);
    if (!reading.well_formed || (reading.stop < end && IsNumberChar(*reading.stop))) {
        position = NumberEnd(text, position);
        return 0.0;
    }
    position += static_cast<int>(reading.stop - begin);
    return sign < 0 ? -reading.value : reading.value;
}

Real TakeTrailingNumber(ShortText& accumulated)
{
    int p = accumulated.length();
    while (p >= 1) {
        char c = accumulated.at(p);
        if (IsNumberChar(c) || (IsSignChar(c) && accumulated.at(p - 1) == 'E'))
            --p;
        else
            break;
    }
    if (IsSignChar(accumulated.at(p)) && (p == 1 || IsOperatorChar(accumulated.at(p - 1))))
        --p;
    Real value = TextToNumber(accumulated.view().substr(static_cast<std::size_t>(p)));
    accumulated.truncate(p);
    return value;
}

ShortText BracketContents(const ShortText& text, int& position)
{
    int length = text.length();
    int start = position + 1;
    int depth = 1;
    int i = start;
    for (; i <= length; ++i) {
        char c = text[i - 1];
        if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            position = i + 1;
            return text.substr(start - 1, i - start);
        }
    }
    // No matching ")": all that was read, and the position past the end.
    position = length + 1;
    return text.substr(start - 1, length - start + 1);
}

namespace {

// The general reading of what follows the sign: a text that is not one whole number is 0.
Real read_whole_number(const char* p, const char* end, bool negative)
{
    Reading reading = read_unsigned(p, end, true);
    if (!reading.well_formed || reading.stop != end || reading.value == 0.0)
        return 0.0;
    return negative ? -reading.value : reading.value;
}

} // namespace

Real ReadWholeNumber(const char* p, const char* end, bool negative)
{
    return read_whole_number(p, end, negative);
}

Real TextToNumber(std::string_view text)
{
    const char* end = text.data() + text.size();
    auto [p, negative] = TakeBlanksAndSign(text.data(), end);
    if (Real value; read_stored_form(p, end, value))
        return value == 0.0 || !negative ? value : -value; // zero without a sign, as below
    return read_whole_number(p, end, negative);
}

} // namespace orvan
