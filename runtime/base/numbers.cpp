/*
 * Holds computed values to the number range and writes integers as decimal text. Both checks
 * report through ArithmeticFault, which returns only inside a capture, and then yield 0. The
 * writers add no terminating null; the caller uses the returned length.
 */
#include "numbers.h"

#include "arithmetic_fault.h"

#include <array>
#include <cmath>
#include <cstring>

namespace orvan {

Real CheckRange(Real value)
{
    Real magnitude = std::fabs(value);
    // Written as a negated comparison so that NaN, which fails every ordering, faults too.
    if (!(magnitude <= MaxReal)) [[unlikely]] {
        ArithmeticFault(RuntimeErrorCode::Overflow);
        return 0.0;
    }
    if (magnitude < MinReal)
        return 0.0;
    return value;
}

std::int32_t RoundToInt32(Real value)
{
    Real rounded = std::round(value); // halves away from zero
    // Tested after rounding and before the cast, which is undefined out of range: 2147483647.5
    // rounds to 2147483648 and faults.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) [[unlikely]] {
        ArithmeticFault(RuntimeErrorCode::InvalidOperation);
        return 0;
    }
    return static_cast<std::int32_t>(rounded);
}

int WriteDecimal(std::int64_t value, char* buffer)
{
    char digits[24];
    int count = 0;
    // Negated as unsigned, since the smallest 64-bit value has no positive counterpart.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int length = 0;
    if (value < 0)
        buffer[length++] = '-';
    while (count > 0)
        buffer[length++] = digits[--count];
    return length;
}

namespace {

// The two digits of every number below 100.
constexpr auto DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

} // namespace

int WriteDecimal16(std::int16_t value, char* buffer)
{
    int length = 0;
    unsigned magnitude =
        value < 0 ? static_cast<unsigned>(-static_cast<int>(value)) : static_cast<unsigned>(value);
    if (value < 0)
        buffer[length++] = '-';
    int width = magnitude >= 10000  ? 5
                : magnitude >= 1000 ? 4
                : magnitude >= 100  ? 3
                : magnitude >= 10   ? 2
                                    : 1;
    int at = length + width;
    // Fills from the right: 12345 writes "45", then "23", and leaves 1 for the step below; 1234
    // ends with no digit left.
    for (; magnitude >= 10; magnitude /= 100) {
        at -= 2;
        std::memcpy(buffer + at, &DigitPairs[2 * (magnitude % 100)], 2);
    }
    if (at > length)
        buffer[length] = static_cast<char>('0' + magnitude);
    return length + width;
}

} // namespace orvan
