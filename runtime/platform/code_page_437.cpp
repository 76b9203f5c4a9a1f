/*
 * Translates between code page 437 bytes and Unicode with two tables built at compile time. One is
 * indexed by the byte and gives its glyph; the other is derived from it, sorted by code point, and
 * searched for the way back. The UTF-8 encoder stands beside them, and append_as_utf8 joins it to
 * the first table for output.
 */
#include "code_page_437.h"

#include <algorithm>
#include <array>

namespace orvan::platform {
namespace {

// Assembled from four ranges: symbols for 0-31, ASCII as itself for 32-126, the house sign at 127,
// and the upper half from 128. Both directions rest on this table, so an edit here changes the
// reverse lookup as well.
constexpr std::array<char16_t, 256> Glyphs = [] {
    std::array<char16_t, 256> table{};
    constexpr char16_t low[32] = {
        0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
        0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
        0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    };
    constexpr char16_t high[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
        0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
        0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
        0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
        0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
        0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
        0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
        0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
        0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
        0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
    };
    for (int i = 0; i < 32; ++i)
        table[static_cast<std::size_t>(i)] = low[i];
    for (int i = 32; i < 127; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<char16_t>(i);
    table[127] = 0x2302;
    for (int i = 0; i < 128; ++i)
        table[static_cast<std::size_t>(128 + i)] = high[i];
    return table;
}();

// Spot checks at 65, 196 and 219 stop the build if an entry dropped or added in the upper half
// shifts these box and block characters.
static_assert(Glyphs['A'] == u'A' && Glyphs[0xC4] == 0x2500 && Glyphs[0xDB] == 0x2588);

// The characters other than the printable ASCII ones (1-31, 127-255), ordered by the code point
// that shows them, for the way back.
struct CodePointPlace {
    char16_t code_point;
    std::uint8_t c;
};

// 31 places for 1-31 and 129 for 127-255. The count must match the filter in the loop below. Byte
// 0 is left out because it shares the blank with 32, which must come back as 32.
constexpr std::size_t PlacedCount = 31 + 129;
constexpr std::array<CodePointPlace, PlacedCount> ByCodePoint = [] {
    std::array<CodePointPlace, PlacedCount> places{};
    std::size_t n = 0;
    for (int c = 1; c < 256; ++c)
        if (c < 32 || c >= 127)
            places[n++] = {Glyphs[static_cast<std::size_t>(c)], static_cast<std::uint8_t>(c)};
    // The binary search in unicode_to_cp437 depends on this order.
    std::sort(places.begin(), places.end(),
              [](const CodePointPlace& a, const CodePointPlace& b) { return a.code_point < b.code_point; });
    return places;
}();

} // namespace

char32_t cp437_to_unicode(std::uint8_t c)
{
    return Glyphs[c];
}

int unicode_to_cp437(char32_t code_point)
{
    // Printable ASCII maps to itself without a search. Control code points such as U+000A are not
    // in the table, which holds the glyphs of the low bytes, so they give -1.
    if (code_point >= 32 && code_point < 127)
        return static_cast<int>(code_point);
    // Sources and input may hold many such characters: found by halving, not by a walk.
    auto found = std::lower_bound(
        ByCodePoint.begin(), ByCodePoint.end(), code_point,
        [](const CodePointPlace& place, char32_t wanted) { return place.code_point < wanted; });
    // lower_bound yields the first entry not below the wanted one, which may be a different
    // character, hence the equality test. U+2500 is found and gives 196.
    if (found == ByCodePoint.end() || found->code_point != code_point)
        return -1;
    return found->c;
}

int encode_utf8(char32_t code_point, char* out)
{
    auto byte = [](char32_t value) { return static_cast<char>(static_cast<unsigned char>(value)); };
    if (code_point < 0x80) {
        out[0] = byte(code_point);
        return 1;
    }
    if (code_point < 0x800) {
        out[0] = byte(0xC0 | (code_point >> 6));
        out[1] = byte(0x80 | (code_point & 0x3F));
        return 2;
    }
    // Three bytes carry 4, 6 and 6 bits: U+2500 becomes E2 94 80. No terminating zero is written,
    // so callers need the returned count.
    if (code_point < 0x10000) {
        out[0] = byte(0xE0 | (code_point >> 12));
        out[1] = byte(0x80 | ((code_point >> 6) & 0x3F));
        out[2] = byte(0x80 | (code_point & 0x3F));
        return 3;
    }
    out[0] = byte(0xF0 | (code_point >> 18));
    out[1] = byte(0x80 | ((code_point >> 12) & 0x3F));
    out[2] = byte(0x80 | ((code_point >> 6) & 0x3F));
    out[3] = byte(0x80 | (code_point & 0x3F));
    return 4;
}

void append_as_utf8(std::string& out, std::string_view text)
{
    for (char ch : text) {
        auto c = static_cast<std::uint8_t>(ch);
        // Bytes below 128 skip the glyph table; otherwise a line feed would turn into the symbol
        // that pictures byte 10.
        if (c < 0x80) {
            out.push_back(ch);
            continue;
        }
        char bytes[4];
        out.append(bytes, static_cast<std::size_t>(encode_utf8(cp437_to_unicode(c), bytes)));
    }
}

} // namespace orvan::platform
