#include "frame_cells.h"

#include "cp437_font.h"

#include <array>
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

std::uint64_t pixel_row(const std::uint8_t* pixels)
{
    std::uint64_t row;
    std::memcpy(&row, pixels, sizeof row);
    return row;
}

// The index other than 0 that most of the pixels of the rows have (the lowest of a tie), or 0
// when every pixel is index 0.
std::uint8_t most_frequent_lit(const std::uint8_t* pixels, int rows)
{
    // Most blocks are empty or of one index: those are found from whole rows.
    std::uint64_t first = pixel_row(pixels);
    std::uint64_t any = 0;
    bool same_rows = true;
    for (int y = 0; y < rows; ++y) {
        std::uint64_t row = pixel_row(pixels + y * FrameWidth);
        any |= row;
        same_rows = same_rows && row == first;
    }
    if (any == 0)
        return 0;
    auto first_pixel = static_cast<std::uint8_t>(first & 0x0F);
    if (same_rows && first == first_pixel * EveryByte)
        return first_pixel;

    std::array<int, 16> counts{};
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* line = pixels + y * FrameWidth;
        for (int x = 0; x < GlyphWidth; ++x)
            ++counts[line[x] & 0x0F];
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
    bool lit = false;
    for (int y = 0; y < GlyphHeight; ++y) {
        const std::uint8_t* line = pixels + y * FrameWidth;
        std::uint8_t mask = 0;
        for (int x = 0; x < GlyphWidth; ++x)
            if (line[x] != 0)
                mask = static_cast<std::uint8_t>(mask | 0x80 >> x);
        if (mask != glyph[static_cast<std::size_t>(y)])
            return false;
        lit = lit || mask != 0;
    }
    return lit;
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
