#include "runtime/platform/key_decoder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvan::platform {
namespace {

class CollectedKeys final : public KeySink {
  public:
    void key(std::uint8_t code) override { codes.push_back(code); }
    std::vector<int> codes;
};

// The codes of one feed, followed by a flush when the case asks for it.
std::vector<int> decode(std::initializer_list<std::string_view> reads, bool flush = false)
{
    KeyDecoder decoder;
    CollectedKeys keys;
    for (std::string_view read : reads)
        decoder.feed(read, keys);
    if (flush)
        decoder.flush(keys);
    return keys.codes;
}

TEST(KeyDecoderTest, PlainAndControlKeys)
{
    struct Case {
        std::string_view bytes;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"aZ7 ~", {'a', 'Z', '7', ' ', '~'}},
        {"\r", {13}},
        {"\n", {10}},
        {"\t", {9}},
        {"\x7f", {8}}, // the Backspace key of most terminals
        {"\b", {8}},   // ... and of the others
        {"\x01\x1a", {1, 26}},
        {std::string_view("\0", 1), {0, 3}}, // Ctrl+@ never leaves a bare 0 in the queue
        {"\x1b", {27}},                      // Escape at once, without waiting for more
        {"\x1b\x1b", {27, 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        EXPECT_EQ(decode({c.bytes}), c.codes);
    }
}

TEST(KeyDecoderTest, CursorEditingAndFunctionKeys)
{
    struct Case {
        std::string_view bytes;
        std::vector<int> codes;
    };
    const Case cases[] = {
        // Normal and application cursor mode.
        {"\x1b[A", {0, 72}},
        {"\x1b[B", {0, 80}},
        {"\x1b[C", {0, 77}},
        {"\x1b[D", {0, 75}},
        {"\x1bOA", {0, 72}},
        {"\x1bOD", {0, 75}},
        // Home and End in their three spellings.
        {"\x1b[H", {0, 71}},
        {"\x1bOH", {0, 71}},
        {"\x1b[1~", {0, 71}},
        {"\x1b[7~", {0, 71}},
        {"\x1b[F", {0, 79}},
        {"\x1bOF", {0, 79}},
        {"\x1b[4~", {0, 79}},
        {"\x1b[8~", {0, 79}},
        {"\x1b[5~", {0, 73}},
        {"\x1b[6~", {0, 81}},
        {"\x1b[2~", {0, 82}},
        {"\x1b[3~", {0, 83}},
        // F1 to F4 as SS3 letters, the Linux console's and the vt220 numbers; F5 to F12.
        {"\x1bOP", {0, 59}},
        {"\x1bOS", {0, 62}},
        {"\x1b[[A", {0, 59}},
        {"\x1b[[E", {0, 63}},
        {"\x1b[11~", {0, 59}},
        {"\x1b[15~", {0, 63}},
        {"\x1b[17~", {0, 64}},
        {"\x1b[21~", {0, 68}},
        {"\x1b[23~", {0, 133}},
        {"\x1b[24~", {0, 134}},
        // Modifiers: Shift, Alt and Ctrl give the PC's own codes.
        {"\x1b[1;2P", {0, 84}},
        {"\x1b[15;5~", {0, 98}},
        {"\x1b[21;3~", {0, 113}},
        {"\x1b[1;5D", {0, 115}},
        {"\x1b[1;5C", {0, 116}},
        {"\x1b[1;2A", {0, 72}},
        {"\x1b[3;5~", {0, 147}},
        {"\x1b[Z", {0, 15}},
        // Keypad in application mode.
        {"\x1bOM", {13}},
        {"\x1bOp\x1bOy", {'0', '9'}},
        // Alt with a letter or a digit.
        {"\x1b"
         "a",
         {0, 30}},
        {"\x1bQ", {0, 16}},
        {"\x1bm", {0, 50}},
        {"\x1b"
         "1",
         {0, 120}},
        // Reports and unknown sequences are no keys; what follows them still is.
        {"\x1b[12;40Rx", {'x'}},
        {"\x1b[<0;3;4Mx", {'x'}},
        {"\x1b[Ix", {'x'}},
        // Several keys in one read.
        {"\x1b[A\x1b[Bq\x1b", {0, 72, 0, 80, 'q', 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        EXPECT_EQ(decode({c.bytes}), c.codes);
    }
}

TEST(KeyDecoderTest, Utf8InputBecomesCodePage437)
{
    struct Case {
        std::string_view bytes;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"\xc3\xa9", {130}},              // é
        {"\xc3\x87\xc3\xbc", {128, 129}}, // Ç ü
        {"\xe2\x94\x80", {196}},          // ─
        {"\xe2\x96\x88", {219}},          // █
        {"\xc2\xa3", {156}},              // £
        {"\xe2\x82\xac", {}},             // € has no place in code page 437: dropped
        {"\xe4\xb8\xad"
         "a",
         {'a'}}, // neither has 中
        {"\xff"
         "a",
         {'a'}}, // a byte that starts no character
        {"\xc3"
         "a",
         {'a'}}, // a character broken off by another byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        EXPECT_EQ(decode({c.bytes}), c.codes);
    }
}

TEST(KeyDecoderTest, SequencesAndCharactersCutBetweenReads)
{
    // A begun sequence or character waits for its rest in the next read.
    EXPECT_EQ(decode({"\x1b[", "A"}), (std::vector<int>{0, 72}));
    EXPECT_EQ(decode({"\x1b[1", "5~"}), (std::vector<int>{0, 63}));
    EXPECT_EQ(decode({"\xe2\x94", "\x80"}), (std::vector<int>{196}));
    // When the rest never comes, the Escape and what followed it are keys as typed.
    EXPECT_EQ(decode({"\x1b["}, true), (std::vector<int>{27, '['}));
    EXPECT_EQ(decode({"\x1bO"}, true), (std::vector<int>{27, 'O'}));
    EXPECT_EQ(decode({"\xe2\x94"}, true), (std::vector<int>{}));
    // A lone Escape at the end of one read does not swallow the next read's first byte.
    EXPECT_EQ(decode({"\x1b", "[A"}), (std::vector<int>{27, '[', 'A'}));
}

TEST(KeyDecoderTest, ControlByteBreaksASequence)
{
    EXPECT_EQ(decode({"\x1b[\r"}), (std::vector<int>{27, '[', 13}));
    EXPECT_EQ(decode({"\x1b[1\x1b[B"}), (std::vector<int>{27, '[', '1', 0, 80}));
}

TEST(KeyDecoderTest, OverlongSequenceIsDropped)
{
    std::string sequence = "\x1b[" + std::string(40, '1') + "~z";
    EXPECT_EQ(decode({sequence}), (std::vector<int>{'z'}));
}

TEST(CursorReportTest, ReportIsFoundAmongTypedKeys)
{
    struct Case {
        std::string input;
        bool found;
        int row;
        int column;
        std::string left;
    };
    const Case cases[] = {
        {"\x1b[12;40R", true, 12, 40, ""},
        {"ab\x1b[3;1Rc", true, 3, 1, "abc"},
        {"\x1b[A\x1b[7;9R", true, 7, 9, "\x1b[A"}, // an arrow typed before the report
        {"\x1b[7;9R\x1b[B", true, 7, 9, "\x1b[B"}, // ... and after it
        {"\x1b[7;9", false, 0, 0, "\x1b[7;9"},     // not all there yet
        {"\x1b[1;5A", false, 0, 0, "\x1b[1;5A"},   // a key, not a report
        {"x", false, 0, 0, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        std::string input = c.input;
        int row = 0;
        int column = 0;
        EXPECT_EQ(take_cursor_report(input, row, column), c.found);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(input, c.left);
    }
}

} // namespace
} // namespace orvan::platform
