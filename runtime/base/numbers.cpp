#include "numbers.h"

#include "arithmetic_fault.h"

#include <cmath>

namespace orvan {

Real CheckRange(Real value)
{
    Real magnitude = std::fabs(value);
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

} // namespace orvan
