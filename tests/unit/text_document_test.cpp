#include "lsp/text_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvan::lsp {
namespace {

// Edits as an editor sends them: positions in UTF-16 units, lines ended by CR LF, CR or LF.
TEST(TextDocumentTest, RangesEditTheTextAtTheirUtf16Places)
{
    struct Case {
        std::string text;
        Range range;
        std::string insert;
        std::string after;
    };
    const Case cases[] = {
        // CR LF is one line end: line 1 starts after both characters.
        {"PRINT 1\r\nPRINT 2\r\n", {{1, 6}, {1, 7}}, "3", "PRINT 1\r\nPRINT 3\r\n"},
        {"A\rB\nC", {{2, 0}, {2, 1}}, "D", "A\rB\nD"},
        // A character beyond the BMP is two units: the comma after it is at column 3.
        {"\"\xF0\x9F\x98\x80,\"", {{0, 3}, {0, 4}}, ";", "\"\xF0\x9F\x98\x80;\""},
        // An accented letter is one unit but two bytes.
        {"\"\xC3\xA9t\xC3\xA9\"", {{0, 2}, {0, 3}}, "T", "\"\xC3\xA9T\xC3\xA9\""},
        // Past a line's end means its end; past the last line, the text's end.
        {"AB\nCD", {{0, 40}, {0, 40}}, "!", "AB!\nCD"},
        {"AB\nCD", {{7, 0}, {9, 0}}, "\nEF", "AB\nCD\nEF"},
        // A range across lines joins them.
        {"ONE\nTWO\nTHREE", {{0, 2}, {2, 1}}, "", "ONHREE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextDocument document(c.text);
        document.replace(c.range, c.insert);
        EXPECT_EQ(document.text(), c.after);
    }
}

TEST(TextDocumentTest, LinesAreCountedAsTheTranslatorCountsThem)
{
    TextDocument document("A\r\nB\rC\n");
    ASSERT_EQ(document.line_count(), 4); // the empty line after the last line end counts
    const std::vector<std::string> lines{"A", "B", "C", ""};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(document.line(i), lines[static_cast<std::size_t>(i)]);
    document.replace({{0, 1}, {1, 0}}, "");
    EXPECT_EQ(document.line_count(), 3);
    EXPECT_EQ(document.line(0), "AB");
}

TEST(TextDocumentTest, ColumnsConvertBetweenCharactersAndUtf16)
{
    const std::string line = "x\xF0\x9F\x98\x80y\xC3\xA9z"; // x, an emoji, y, e acute, z
    EXPECT_EQ(utf16_column(line, 1), 1);
    EXPECT_EQ(utf16_column(line, 2), 3);
    EXPECT_EQ(utf16_column(line, 4), 5);
    EXPECT_EQ(utf16_column(line, 99), 6);
    EXPECT_EQ(utf16_length(line), 6);
    EXPECT_EQ(byte_of_utf16(line, 3), 5u);
    EXPECT_EQ(byte_of_utf16(line, 5), 8u);
    EXPECT_EQ(byte_of_utf16(line, 99), line.size());
}

} // namespace
} // namespace orvan::lsp
