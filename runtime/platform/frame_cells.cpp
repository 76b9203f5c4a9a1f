#include "frame_cells.h"

#include "cp437_font.h"

#include <array>
#include <bit>
#include <cstring>

namespace orvan::platform {
namespace {

constexpr std::uint8_t Blank = ' ';
constexpr std::uint8_t FullBlock = 219;
constexpr std::uint8_t LowerHalf = 220;
constexpr std::uint8_t UpperHalf = 223;

constexpr int BlockHeight = GlyphHeight / 2;
constexpr std::uint64_t EveryByte = 0x0101010101010101;
static_assert(GlyphWidth == sizeof(std::uint64_t), "a cell's row of pixels is read as one word");
static_assert(std::endian::native == std::endian::little, "the leftmost pixel is the word's low byte");

struct Cell {
    std::uint8_t c;
    std::uint8_t attribute;
};

constexpr bool is_bright(std::uint8_t colour)
{
    return colour >= 8;
}

// The dark colour of the same hue: light red gives red, white light gray, dark gray black.
constexpr std::uint8_t dark_of(std::uint8_t colour)
{
    return static_cast<std::uint8_t>(colour & 7);
}

constexpr std::uint8_t attribute_of(std::uint8_t foreground, std::uint8_t background)
{
    return static_cast<std::uint8_t>(foreground | background << 4);
}

// A row of a cell's 8 pixels as one word, the leftmost pixel in the low byte.
std::uint64_t pixel_row(const std::uint8_t* pixels)
{
    std::uint64_t row;
    std::memcpy(&row, pixels, sizeof row);
    return row;
}

// 1 in each byte of the row whose pixel is not index 0, 0 in the others: a pixel's bits are
// its low four, so they are ored down into the byte's low bit.
constexpr std::uint64_t lit_bytes(std::uint64_t row)
{
    return (row | row >> 1 | row >> 2 | row >> 3) & EveryByte;
}

// The lit pixels of a row as a glyph's row has them, the leftmost in the high bit: the
// multiplication moves the low bit of byte i to bit 63 - i and nothing else into the top byte.
constexpr std::uint8_t lit_mask(std::uint64_t row)
{
    return static_cast<std::uint8_t>(lit_bytes(row) * 0x8040201008040201 >> 56);
}
static_assert(lit_mask(0x0000000000000001) == 0x80 && lit_mask(0x0F00000000000000) == 0x01 &&
              lit_mask(0x0000000C00000300) == 0x48);

// The index other than 0 that most of the pixels of the rows have (the lowest of a tie), or 0
// when every pixel is index 0.
std::uint8_t most_frequent_lit(const std::uint8_t* pixels, int rows)
{
    std::uint64_t any = 0;
    for (int y = 0; y < rows; ++y)
        any |= pixel_row(pixels + y * FrameWidth);
    if (any == 0)
        return 0;
    // Most blocks and characters have one index besides 0 (a line, a filled shape, text in
    // one colour). That index is the lowest lit byte of all the rows ored together, and then
    // every lit pixel has it.
    auto candidate = static_cast<std::uint8_t>(any >> (std::countr_zero(any) & ~7) & 0x0F);
    bool one_index = true;
    for (int y = 0; y < rows && one_index; ++y) {
        std::uint64_t row = pixel_row(pixels + y * FrameWidth);
        one_index = row == lit_bytes(row) * candidate;
    }
    if (one_index)
        return candidate;

    // Lines cross a block in a few pixels: only the lit ones are counted.
    std::array<int, 16> counts{};
    for (int y = 0; y < rows; ++y) {
        std::uint64_t row = pixel_row(pixels + y * FrameWidth);
        for (std::uint64_t lit = lit_bytes(row); lit != 0; lit &= lit - 1)
            ++counts[row >> std::countr_zero(lit) & 0x0F];
    }
    std::uint8_t most = 0;
    int most_count = 0;
    for (std::uint8_t index = 1; index < 16; ++index) {
        if (counts[index] > most_count) {
            most = index;
            most_count = counts[index];
        }
    }
    return most;
}

// A character stays shown while its cell's lit pixels are exactly the glyph's: a line, a
// shape or exclusive-ored text drawn over it since is shown as the drawing, and a character
// with no lit pixels (a blank) looks like the drawing anyway.
bool glyph_still_drawn(const std::uint8_t* pixels, const Glyph& glyph)
{
    std::uint8_t lit = 0;
    for (int y = 0; y < GlyphHeight; ++y) {
        std::uint8_t mask = lit_mask(pixel_row(pixels + y * FrameWidth));
        if (mask != glyph[static_cast<std::size_t>(y)])
            return false;
        lit = static_cast<std::uint8_t>(lit | mask);
    }
    return lit != 0;
}

// The cell of two coarse pixels, upper and lower, each a colour 0 to 15. Where a half is dark
// it can be the cell's background and the other half the foreground, so both show exactly;
// of two dark halves the one in the screen's background colour is the cell's background, so a
// drawing on black is a foreground on the terminal's own background. Where both are bright
// only the foreground is exact: it is the half in the screen's background colour when there
// is one, so that a bright background looks the same in every cell and the drawing on it
// takes the dark colour of its hue; otherwise the upper half.
Cell two_block_cell(std::uint8_t upper, std::uint8_t lower, std::uint8_t background)
{
    if (upper == lower) {
        if (is_bright(upper))
            return {FullBlock, attribute_of(upper, dark_of(upper))};
        // Light gray on the colour, so a blank on black is the terminal's plain attribute.
        return {Blank, attribute_of(7, upper)};
    }
    if (!is_bright(upper) && (is_bright(lower) || upper == background))
        return {LowerHalf, attribute_of(lower, upper)};
    if (!is_bright(lower))
        return {UpperHalf, attribute_of(upper, lower)};
    if (lower == background)
        return {LowerHalf, attribute_of(lower, dark_of(upper))};
    return {UpperHalf, attribute_of(upper, dark_of(lower))};
}

Cell frame_cell(const GraphicsFrame& frame, int column, int row)
{
    const std::uint8_t* pixels = frame.pixels.data() + row * GlyphHeight * FrameWidth + column * GlyphWidth;
    std::uint8_t background = frame.background & 0x0F;
    std::uint8_t c = frame.text[static_cast<std::size_t>(row * FrameTextColumns + column)];
    if (c != 0 && glyph_still_drawn(pixels, Cp437Font[c]))
        return {c, attribute_of(most_frequent_lit(pixels, GlyphHeight), dark_of(background))};
    auto block_colour = [background](const std::uint8_t* block) {
        std::uint8_t lit = most_frequent_lit(block, BlockHeight);
        return lit != 0 ? lit : background;
    };
    return two_block_cell(block_colour(pixels), block_colour(pixels + BlockHeight * FrameWidth), background);
}

} // namespace

void frame_to_cells(const GraphicsFrame& frame, std::span<std::uint8_t, FrameCellBytes> cells)
{
    std::size_t at = 0;
    for (int row = 0; row < FrameTextRows; ++row) {
        for (int column = 0; column < FrameTextColumns; ++column) {
            Cell cell = frame_cell(frame, column, row);
            cells[at++] = cell.c;
            cells[at++] = cell.attribute;
        }
    }
}

} // namespace orvan::platform
