#pragma once
// The pseudo-random generator: a 32-bit linear congruential state, 0 at program start.

#include <cstdint>

namespace orvan {

extern std::uint32_t RandomSeed;

// Advances the generator one step and draws a number from 0 to range - 1 (0 when range is
// 0): RandomSeed := RandomSeed * 134775813 + 1, then (RandomSeed div 65536) mod range.
[[nodiscard]] std::uint16_t DrawRandom(std::uint16_t range);

// RANDOMIZE: the generator starts again from seed.
void SeedRandom(std::uint32_t seed);

// The start value: RandomSeed := 0.
void ResetRandomGenerator();

} // namespace orvan
