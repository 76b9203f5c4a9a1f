#include "number_text.h"

#include "../base/arithmetic_fault.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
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

constexpr std::uint64_t TenDigits = 10'000'000'000ull;     // 10^10
constexpr std::uint64_t ElevenDigits = 100'000'000'000ull; // 10^11

// A positive finite magnitude as mantissa * 2^exponent.
struct Binary {
    std::uint64_t mantissa;
    int exponent;
};

Binary decompose(double magnitude)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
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

// "00" to "99", for writing two digits at a time.
constexpr std::array<char, 200> DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Exactly width digits of a value below 2^32, with leading zeros: 32-bit division by a
// constant is a short multiplication, 64-bit division a long one.
void write_fixed_digits_32(std::uint32_t value, int width, char* buffer)
{
    int index = width;
    for (; index >= 2; index -= 2) {
        std::memcpy(buffer + index - 2, &DigitPairs[static_cast<std::size_t>(value % 100 * 2)], 2);
        value /= 100;
    }
    if (index == 1)
        buffer[0] = static_cast<char>('0' + value % 10);
}

// Exactly width digits (value has no more), with leading zeros; the last five apart while the
// value does not fit 32 bits.
void write_fixed_digits(std::uint64_t value, int width, char* buffer)
{
    while (value > 0xFFFFFFFFu) {
        write_fixed_digits_32(static_cast<std::uint32_t>(value % 100000), 5, buffer + width - 5);
        value /= 100000;
        width -= 5;
    }
    write_fixed_digits_32(static_cast<std::uint32_t>(value), width, buffer);
}

} // namespace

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
    if (magnitude >= 1.0 && magnitude < static_cast<double>(ElevenDigits) &&
        static_cast<double>(static_cast<std::uint64_t>(magnitude)) == magnitude) {
        // A whole number of at most 11 digits: its digits are the stored form's, with zeros
        // after them; nothing is rounded. Counters and sums of whole numbers are most of what
        // statements store.
        auto whole = static_cast<std::uint64_t>(magnitude);
        // 1233 / 4096 is just below log10(2): the power of ten of the highest bit, which is
        // the number's own or one below it.
        k = ((static_cast<int>(std::bit_width(whole)) - 1) * 1233) >> 12;
        if (whole >= PowersOfTen[static_cast<std::size_t>(k + 1)])
            ++k;
        // The first digit, then the k others and zeros: only the number's own digits are
        // written one pair at a time.
        std::uint64_t unit = PowersOfTen[static_cast<std::size_t>(k)];
        buffer[0] = value < 0 ? '-' : ' ';
        buffer[1] = static_cast<char>('0' + whole / unit);
        buffer[2] = '.';
        std::memset(buffer + 3, '0', 10);
        write_fixed_digits(whole % unit, k, buffer + 3);
        buffer[13] = 'E';
        buffer[14] = '+';
        buffer[15] = static_cast<char>('0' + k / 10);
        buffer[16] = static_cast<char>('0' + k % 10);
        return;
    } else if (magnitude != 0.0) {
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

} // namespace orvan
