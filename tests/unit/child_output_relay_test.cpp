#include "runtime/platform/child_output_relay.h"
#include "runtime/platform/console.h"
#include "runtime/platform/screen_memory.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvan {
namespace {

using ChildOutputRelayTest = testing::RuntimeTest;

// The characters of a screen row, from column 1, without the blanks at its end.
std::string row_characters(int row)
{
    std::string text;
    for (int column = 1; column <= platform::ScreenColumns; ++column)
        text.push_back(static_cast<char>(platform::TextScreen[platform::cell_offset(column, row)]));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST_F(ChildOutputRelayTest, UtfEightBecomesCodePage437WhereverTheChunksAreCut)
{
    struct Case {
        std::vector<std::string> chunks;
        std::string row1; // code page 437 bytes
        std::string row2;
    };
    const Case cases[] = {
        {{"plain\n", "next"}, "plain", "next"},
        {{"caf\xC3", "\xA9 \xE2\x95", "\x94\xE2\x95\x90"}, "caf\x82 \xC9\xCD", ""}, // é, box corner, line
        {{"a\tb\tc"}, "a       b       c", ""},
        {{"\xE2\x82\xAC \xF0\x9F\x98\x80"}, "? ?", ""}, // no euro sign, no emoji in code page 437
        {{"\xC3 x\xFF\x80"}, "? x??", ""},              // a cut character, an invalid and a stray byte
        {{"old\rnew\r\n"}, "new", ""},                  // a carriage return goes back to column 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row1);
        platform::clear_screen();
        platform::ChildOutputRelay relay;
        for (const std::string& chunk : c.chunks)
            relay.feed(chunk);
        EXPECT_EQ(row_characters(1), c.row1);
        EXPECT_EQ(row_characters(2), c.row2);
    }
}

} // namespace
} // namespace orvan
