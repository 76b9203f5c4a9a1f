#include "number_text.h"

#include "../base/arithmetic_fault.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace orvan {

namespace {

__extension__ typedef unsigned __int128 UInt128;

// Powers of five up to 5^55, the largest that fits 128 bits: scaling by 10^m is scaling by
// 5^m and shifting by m.
constexpr int MaxPowerOfFive = 55;
constexpr std::array<UInt128, MaxPowerOfFive + 1> make_powers_of_five()
{
    std::array<UInt128, MaxPowerOfFive + 1> powers{};
    UInt128 power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 5;
    }
    return powers;
}
constexpr std::array<UInt128, MaxPowerOfFive + 1> PowersOfFive = make_powers_of_five();

constexpr std::array<std::uint64_t, 20> make_powers_of_ten()
{
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}
constexpr std::array<std::uint64_t, 20> PowersOfTen = make_powers_of_ten();

// Powers of ten that doubles hold exactly.
constexpr std::array<double, 23> ExactPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr std::uint64_t TenDigits = 10'000'000'000ull;     // 10^10
constexpr std::uint64_t ElevenDigits = 100'000'000'000ull; // 10^11

// A positive finite magnitude as mantissa * 2^exponent.
struct Binary {
    std::uint64_t mantissa;
    int exponent;
};

Binary decompose(double magnitude)
{
    auto bits = std::bit_cast<std::uint64_t>(magnitude);
    auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0)
        return {fraction, -1074};
    return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

// floor(log10(magnitude)), exact or one too small or too large; callers correct it.
int estimate_decimal_exponent(const Binary& value)
{
    int binary_exponent = static_cast<int>(std::bit_width(value.mantissa)) - 1 + value.exponent;
    // 78913 / 2^18 is log10(2) to six digits; the shift of a negative value rounds down.
    return (binary_exponent * 78913) >> 18;
}

// The integer part of mantissa * 2^exponent * 10^scale, and whether its fraction is a half or
// more. Exact: the whole product is formed in integers.
struct Scaled {
    std::uint64_t floor;
    bool half;
};

// Bits [shift, shift + 64) of a 192-bit number and its bit shift - 1.
Scaled shift_192(const std::uint64_t (&limbs)[3], int shift)
{
    auto bit = [&](int index) {
        if (index < 0 || index >= 192)
            return false;
        return ((limbs[index / 64] >> (index % 64)) & 1u) != 0;
    };
    std::uint64_t floor = 0;
    if (shift < 192) {
        int limb = shift / 64;
        int offset = shift % 64;
        floor = limbs[limb] >> offset;
        if (offset != 0 && limb + 1 < 3)
            floor |= limbs[limb + 1] << (64 - offset);
    }
    return {floor, bit(shift - 1)};
}

Scaled scale_exactly(const Binary& value, int scale)
{
    if (scale >= 0) {
        // value * 10^scale = mantissa * 5^scale * 2^(exponent + scale)
        UInt128 factor = PowersOfFive[static_cast<std::size_t>(std::min(scale, MaxPowerOfFive))];
        int shift = -(value.exponent + scale);
        if (factor >> 64 == 0) {
            UInt128 product = static_cast<UInt128>(value.mantissa) * factor;
            if (shift <= 0)
                return {static_cast<std::uint64_t>(product << -shift), false};
            if (shift > 128)
                return {0, false};
            bool half = ((product >> (shift - 1)) & 1u) != 0;
            return {shift == 128 ? 0 : static_cast<std::uint64_t>(product >> shift), half};
        }
        auto low = static_cast<std::uint64_t>(factor);
        auto high = static_cast<std::uint64_t>(factor >> 64);
        UInt128 low_product = static_cast<UInt128>(value.mantissa) * low;
        UInt128 high_product = static_cast<UInt128>(value.mantissa) * high;
        UInt128 middle = (low_product >> 64) + static_cast<std::uint64_t>(high_product);
        const std::uint64_t limbs[3] = {
            static_cast<std::uint64_t>(low_product), static_cast<std::uint64_t>(middle),
            static_cast<std::uint64_t>(high_product >> 64) + static_cast<std::uint64_t>(middle >> 64)};
        if (shift <= 0) // not reached for magnitudes in the number range
            return {limbs[0], false};
        return shift_192(limbs, shift);
    }
    // value / 10^j = mantissa * 2^(exponent - j) / 5^j
    int j = -scale;
    UInt128 divisor = PowersOfFive[static_cast<std::size_t>(std::min(j, MaxPowerOfFive))];
    int shift = value.exponent - j;
    UInt128 numerator = value.mantissa;
    // Only magnitudes of 10^10 or more come here, and none beyond the number range (below
    // 2^127): the numerator stays below 2^127 and the shifted divisor below 2^112.
    if (shift >= 0)
        numerator <<= shift;
    else
        divisor <<= -shift;
    UInt128 quotient = numerator / divisor;
    UInt128 remainder = numerator % divisor;
    return {static_cast<std::uint64_t>(quotient), remainder >= divisor - remainder};
}

// Rounds magnitude to digits significant digits at most, counted from its first significant
// digit k (10^k <= magnitude < 10^(k+1)), but to no more than 9 decimals: returns N and m
// with the rounded magnitude equal to N * 10^-m. A carry out of the first digit is kept in N
// (N may reach 10^digits).
struct Rounded {
    std::uint64_t digits;
    int scale;
};

Rounded round_for_number_text(double magnitude)
{
    // Below half of the ninth decimal nothing is kept; the exact test below decides the rest.
    if (magnitude < 4e-10)
        return {0, 9};
    Binary value = decompose(magnitude);
    if (magnitude < 100.0) {
        Scaled scaled = scale_exactly(value, 9);
        return {scaled.floor + (scaled.half ? 1u : 0u), 9};
    }
    int k = estimate_decimal_exponent(value);
    for (;;) {
        int scale = 10 - k;
        Scaled scaled = scale_exactly(value, scale);
        if (scaled.floor >= ElevenDigits) {
            ++k;
        } else if (scaled.floor < TenDigits) {
            --k;
        } else {
            return {scaled.floor + (scaled.half ? 1u : 0u), scale};
        }
    }
}

// Writes value's decimal digits; returns the count.
int write_digits(std::uint64_t value, char* buffer)
{
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int index = 0; index < count; ++index)
        buffer[index] = digits[count - 1 - index];
    return count;
}

// Exactly width digits, with leading zeros.
void write_fixed_digits(std::uint64_t value, int width, char* buffer)
{
    for (int index = width - 1; index >= 0; --index) {
        buffer[index] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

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
        auto result = std::from_chars(number_start, p, value);
        if (result.ec != std::errc() || result.ptr != p)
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

int NumberEndPlain(const ShortText& text, int position)
{
    if (position < 1)
        return position;
    const char* chars = text.data();
    const char* end = chars + text.length();
    const char* p = chars + position - 1;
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

int WriteNumberText(Real value, char* buffer)
{
    double magnitude = std::fabs(value);
    if (!(magnitude <= MaxReal)) [[unlikely]] {
        ArithmeticFault(RuntimeErrorCode::Overflow);
        return WriteNumberText(0.0, buffer);
    }
    int length = 0;
    if (value < 0)
        buffer[length++] = '-';
    Rounded rounded = round_for_number_text(magnitude);
    if (rounded.scale >= 0) {
        std::uint64_t unit = PowersOfTen[static_cast<std::size_t>(rounded.scale)];
        length += write_digits(rounded.digits / unit, buffer + length);
        buffer[length++] = '.';
        std::uint64_t decimals =
            rounded.digits % unit * PowersOfTen[static_cast<std::size_t>(9 - rounded.scale)];
        write_fixed_digits(decimals, 9, buffer + length);
        length += 9;
    } else {
        length += write_digits(rounded.digits, buffer + length);
        std::memset(buffer + length, '0', static_cast<std::size_t>(-rounded.scale));
        length += -rounded.scale;
        std::memcpy(buffer + length, ".000000000", 10);
        length += 10;
    }
    return length;
}

ShortText NumberText(Real value)
{
    char buffer[NumberTextCapacity];
    int length = WriteNumberText(value, buffer);
    return ShortText(std::string_view(buffer, static_cast<std::size_t>(length)));
}

void AppendNumberText(ShortText& text, Real value)
{
    char buffer[NumberTextCapacity];
    int length = WriteNumberText(value, buffer);
    text.append(std::string_view(buffer, static_cast<std::size_t>(length)));
}

void WriteStoredNumberText(Real value, char* buffer)
{
    double magnitude = std::fabs(CheckRange(value));
    std::uint64_t digits = 0;
    int k = 0;
    if (magnitude != 0.0) {
        Binary binary = decompose(magnitude);
        k = estimate_decimal_exponent(binary);
        for (;;) {
            Scaled scaled = scale_exactly(binary, 10 - k);
            if (scaled.floor >= ElevenDigits) {
                ++k;
            } else if (scaled.floor < TenDigits) {
                --k;
            } else {
                digits = scaled.floor + (scaled.half ? 1u : 0u);
                break;
            }
        }
        if (digits == ElevenDigits) { // 9.99999999996 becomes 1.0000000000E+01
            digits = TenDigits;
            ++k;
        }
    }
    buffer[0] = magnitude != 0.0 && value < 0 ? '-' : ' ';
    buffer[1] = static_cast<char>('0' + digits / TenDigits);
    buffer[2] = '.';
    write_fixed_digits(digits % TenDigits, 10, buffer + 3);
    buffer[13] = 'E';
    buffer[14] = k < 0 ? '-' : '+';
    int exponent = k < 0 ? -k : k;
    buffer[15] = static_cast<char>('0' + exponent / 10);
    buffer[16] = static_cast<char>('0' + exponent % 10);
}

ShortText StoredNumberText(Real value)
{
    char buffer[StoredNumberLength];
    WriteStoredNumberText(value, buffer);
    return ShortText(std::string_view(buffer, StoredNumberLength));
}

namespace {

// The blanks before a number text and its one sign, taken.
struct SignedStart {
    const char* digits;
    bool negative;
};
SignedStart take_blanks_and_sign(const char* p, const char* end)
{
    while (p < end && *p == ' ')
        ++p;
    bool negative = false;
    if (p < end && IsSignChar(*p))
        negative = *p++ == '-';
    return {p, negative};
}

// The general reading of what follows the sign: a text that is not one whole number is 0.
Real read_whole_number(const char* p, const char* end, bool negative)
{
    Reading reading = read_unsigned(p, end, true);
    if (!reading.well_formed || reading.stop != end || reading.value == 0.0)
        return 0.0;
    return negative ? -reading.value : reading.value;
}

} // namespace

Real TextToNumber(std::string_view text)
{
    const char* end = text.data() + text.size();
    auto [p, negative] = take_blanks_and_sign(text.data(), end);
    if (Real value; read_stored_form(p, end, value))
        return value == 0.0 || !negative ? value : -value; // zero without a sign, as below
    return read_whole_number(p, end, negative);
}

Real TextToNumberPlain(std::string_view text)
{
    const char* end = text.data() + text.size();
    auto [p, negative] = take_blanks_and_sign(text.data(), end);
    return read_whole_number(p, end, negative);
}

} // namespace orvan
