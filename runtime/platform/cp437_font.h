#pragma once
// The 8 x 16 font of the PC character set: for each of the 256 characters, 16 rows from the
// top, the leftmost pixel in the high bit. The table is generated at build time from GNU
// Unifont (GPL-2+ with the font embedding exception), each character taken through its
// Unicode form.

#include <array>
#include <cstdint>

namespace orvan::platform {

using Glyph = std::array<std::uint8_t, 16>;

extern const std::array<Glyph, 256> Cp437Font;

} // namespace orvan::platform
