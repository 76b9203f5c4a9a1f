/*
 * Checks how a source is split into lines and that the checker counts them as the translator does,
 * so that both give the same line numbers. Each case's text is read to its end through lines_of
 * and compared with the expected lines; then their number is compared with CountLinesInText.
 */
#include "checker/source_reader.h"

#include "translator/text_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvan::check {
namespace {

struct ReadLine {
    std::string text;
    // The length before cutting: a line of 300 characters keeps 255 of them in text and has 300
    // here.
    std::size_t length = 0;
    friend bool operator==(const ReadLine&, const ReadLine&) = default;
};

std::vector<ReadLine> lines_of(SourceReader& reader)
{
    std::vector<ReadLine> lines;
    SourceLine line;
    while (reader.next(line))
        lines.push_back({std::string(line.text.view()), line.length});
    return lines;
}

TEST(SourceReaderTest, LinesEndAsTheTranslatorCountsThem)
{
    struct Case {
        std::string_view name;
        std::string text;
        std::vector<ReadLine> lines;
    };
    const std::string long_line(300, 'x');
    const Case cases[] = {
        {"every line end", "A\r\nB\rC\nD", {{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}}},
        {"an ended last line is followed by an empty one", "A\r\n", {{"A", 1}, {"", 0}}},
        {"an empty source is one empty line", "", {{"", 0}}},
        {"LF CR is two line ends", "A\n\rB", {{"A", 1}, {"", 0}, {"B", 1}}},
        {"a long line is cut, its length kept", long_line + "\nB", {{std::string(255, 'x'), 300}, {"B", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SourceReader reader(c.text);
        std::vector<ReadLine> got = lines_of(reader);
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(static_cast<std::int32_t>(got.size()), CountLinesInText(c.text));
    }
}

} // namespace
} // namespace orvan::check
