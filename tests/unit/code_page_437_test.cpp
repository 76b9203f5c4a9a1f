/*
 * Checks the mapping between code page 437 and Unicode in both directions, and the UTF-8 encoder.
 * Known pairs fix single entries, a round trip covers codes 1 to 255, and further code points must
 * be refused.
 */
#include "runtime/platform/code_page_437.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace orvan::platform {
namespace {

TEST(CodePage437Test, CharactersShowAsTheirUnicodeEquivalents)
{
    struct Case {
        int c;
        char32_t shown;
    };
    // Codes 0 and 32 both show as a blank, while 255 is a no-break space and so stays distinct
    // from 32.
    const Case cases[] = {
        {0, U' '},   {1, U'☺'},   {3, U'♥'},        {7, U'•'},   {13, U'♪'},  {16, U'►'},  {24, U'↑'},
        {27, U'←'},  {31, U'▼'},  {32, U' '},       {'A', U'A'}, {'~', U'~'}, {127, U'⌂'}, {128, U'Ç'},
        {130, U'é'}, {142, U'Ä'}, {156, U'£'},      {158, U'₧'}, {171, U'½'}, {176, U'░'}, {178, U'▓'},
        {179, U'│'}, {186, U'║'}, {187, U'╗'},      {196, U'─'}, {197, U'┼'}, {201, U'╔'}, {205, U'═'},
        {206, U'╬'}, {217, U'┘'}, {218, U'┌'},      {219, U'█'}, {220, U'▄'}, {223, U'▀'}, {224, U'α'},
        {225, U'ß'}, {227, U'π'}, {230, U'µ'},      {236, U'∞'}, {241, U'±'}, {248, U'°'}, {251, U'√'},
        {253, U'²'}, {254, U'■'}, {255, U'\u00A0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(c.c)), c.shown);
    }
}

TEST(CodePage437Test, EveryVisibleCharacterMapsBack)
{
    // Typed input is mapped back: each of the 255 visible characters has its own code point.
    std::set<char32_t> seen;
    // Starts at 1 because code 0 shares its blank with 32, and a blank can map back to only one of
    // them.
    for (int c = 1; c < 256; ++c) {
        SCOPED_TRACE(c);
        char32_t shown = cp437_to_unicode(static_cast<std::uint8_t>(c));
        EXPECT_TRUE(seen.insert(shown).second) << "two characters show alike";
        EXPECT_EQ(unicode_to_cp437(shown), c);
    }
}

TEST(CodePage437Test, UnicodeWithoutAPlaceHasNone)
{
    // 0x7F and 0x10 are refused although codes 127 and 16 exist: those show as U'⌂' and U'►', and
    // only these map back.
    for (char32_t code_point : {U'€', U'中', U'\u00A4', U'\U0001F600', char32_t{0x7F}, char32_t{0x10}})
        EXPECT_EQ(unicode_to_cp437(code_point), -1) << static_cast<unsigned>(code_point);
}

TEST(CodePage437Test, Utf8Encoding)
{
    struct Case {
        char32_t code_point;
        std::string bytes;
    };
    // Covers each length from one to four bytes, with U+07FF the last code point that fits in two.
    // For é, 0xE9 splits into 00011 and 101001, giving C3 and A9.
    const Case cases[] = {
        {U'A', "A"},
        {U'é', "\xc3\xa9"},
        {U'\u07FF', "\xdf\xbf"},
        {U'═', "\xe2\x95\x90"},
        {U'\uFFFD', "\xef\xbf\xbd"},
        {U'\U0001F600', "\xf0\x9f\x98\x80"},
    };
    for (const Case& c : cases) {
        // Four bytes hold the longest form but no terminating zero, so the string is built from
        // the returned length.
        char out[4];
        int length = encode_utf8(c.code_point, out);
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(length)), c.bytes);
    }
}

} // namespace
} // namespace orvan::platform
