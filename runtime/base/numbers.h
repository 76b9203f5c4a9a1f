#pragma once
// Numbers are doubles held to the range of the six-byte real: a sign, 40 significant bits and
// an exponent biased by 129, so magnitudes from 2^-128 (about 2.9e-39) to (2 - 2^-39) * 2^126
// (about 1.7e38). Arithmetic is done in double; the range and the rounding rules are fixed.

#include <cstdint>

namespace orvan {

using Real = double;

// The largest magnitude of the six-byte real.
inline constexpr Real MaxReal = (2.0 - 0x1p-39) * 0x1p126;
// The smallest non-zero magnitude; anything smaller becomes 0.
inline constexpr Real MinReal = 0x1p-128;

// A computed value held to the range: beyond MaxReal (or not finite) is arithmetic fault 205
// (arithmetic_fault.h; 0 when captured), below MinReal is 0.
[[nodiscard]] Real CheckRange(Real value);

// Nearest integer, halves away from zero, as a signed 32-bit integer; a value whose rounding
// leaves that range (or that is not a number) is arithmetic fault 207 (0 when captured).
[[nodiscard]] std::int32_t RoundToInt32(Real value);

// The low 16 bits of a 32-bit value, as a signed and as an unsigned number.
[[nodiscard]] constexpr std::int16_t Low16(std::int32_t value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}
[[nodiscard]] constexpr std::uint16_t LowUnsigned16(std::int32_t value)
{
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}

// Decimal text of an integer: no blanks, no leading zeros, a minus sign when negative.
// Writes into buffer (at least 12 characters) and returns the number of characters.
int WriteDecimal(std::int64_t value, char* buffer);

// The same text for a 16-bit value, written two digits at a time: loop counters are written
// on every pass. Writes at most 6 characters.
int WriteDecimal16(std::int16_t value, char* buffer);

} // namespace orvan
