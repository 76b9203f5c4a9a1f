#include "random_generator.h"

namespace orvan {

constinit std::uint32_t RandomSeed = 0;

std::uint16_t DrawRandom(std::uint16_t range)
{
    RandomSeed = RandomSeed * 134775813u + 1u;
    if (range == 0)
        return 0;
    return static_cast<std::uint16_t>((RandomSeed >> 16) % range);
}

void SeedRandom(std::uint32_t seed)
{
    RandomSeed = seed;
}

void ResetRandomGenerator()
{
    SeedRandom(0);
}

} // namespace orvan
