// The characters of a source, from the file to the program: what the screen's cells hold,
// what the stream writes, and the literal the generated Pascal carries.

#include "runtime/interp/execute_command.h"
#include "runtime/platform/console.h"
#include "runtime/platform/screen_memory.h"
#include "runtime/platform/stream_display.h"
#include "runtime_fixture.h"
#include "translator/pascal_translation.h"
#include "translator/text_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace orvan {
namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    std::string file;                      // the source's bytes; its last line is a PRINT
    std::string cells;                     // the printed text on the screen, in code page 437
    std::string stream;                    // what the stream writes for it
    std::string literal;                   // the last line's statement in the generated Pascal
    std::vector<MissingCharacter> missing; // the characters read as "?"
};

const Case Cases[] = {
    {"utf8 accent", "PRINT \"caf\xC3\xA9\"", "caf\x82", "caf\xC3\xA9", "'PRINT \"caf\x82\"'", {}},
    {"utf8 sharp s",
     "print \"Stra\xC3\x9F"
     "e\"",
     "Stra\xE1"
     "e",
     "Stra\xC3\x9F"
     "e",
     "'PRINT \"Stra\xE1"
     "e\"'",
     {}},
    {"utf8 box",
     "PRINT \"\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\"",
     "\xDA\xC4\xBF",
     "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90",
     "'PRINT \"\xDA\xC4\xBF\"'",
     {}},
    {"utf8 outside code page 437, on line 2 after CR LF",
     "LET A = 1\r\nPRINT \"5 \xE2\x82\xAC \xC3\xA9 \xE4\xB8\xAD\"",
     "5 ? \x82 ?",
     "5 ? \xC3\xA9 ?",
     "'PRINT \"5 ? \x82 ?\"'",
     {{2, 10, 0x20AC, 1}}},
    {"utf8 line-end glyph after a lone CR",
     "LET A = 1\rPRINT \"\xE2\x99\xAA\xE2\x97\x99\"",
     "??",
     "??",
     "'PRINT \"??\"'",
     {{2, 8, 0x266A, 1}}},
    {"utf8 glyph of a control code", "PRINT \"\xE2\x98\xBA\"", "\x01", "\x01", "'PRINT \"'#1'\"'", {}},
    {"byte-order mark, ASCII", "\xEF\xBB\xBFPRINT \"A\"", "A", "A", "'PRINT \"A\"'", {}},
    {"byte-order mark, utf8", "\xEF\xBB\xBFPRINT \"\xC3\xA9\"", "\x82", "\xC3\xA9", "'PRINT \"\x82\"'", {}},
    {"code page 437 source",
     "PRINT \"caf\x82 \xDA\xC4\xBF\"",
     "caf\x82 \xDA\xC4\xBF",
     "caf\xC3\xA9 \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90",
     "'PRINT \"caf\x82 \xDA\xC4\xBF\"'",
     {}},
    {"mixed: utf8 and a lone high byte",
     "PRINT \"\xC3\xA9\x82\"",
     "\xC3\xA9\x82",
     "\xE2\x94\x9C\xE2\x8C\x90\xC3\xA9",
     "'PRINT \"\xC3\xA9\x82\"'",
     {}},
    {"mixed after a byte-order mark",
     "\xEF\xBB\xBFPRINT \"\xC3\xA9\xFF\"",
     "\xC3\xA9\xFF",
     "\xE2\x94\x9C\xE2\x8C\x90\xC2\xA0",
     "'PRINT \"\xC3\xA9\xFF\"'",
     {}},
    {"overlong utf8 is no utf8",
     "PRINT \"\xE0\x80\xAF\"",
     "\xE0\x80\xAF",
     "\xCE\xB1\xC3\x87\xC2\xBB",
     "'PRINT \"\xE0\x80\xAF\"'",
     {}},
    {"a surrogate is no utf8",
     "PRINT \"\xED\xA0\x80\"",
     "\xED\xA0\x80",
     "\xCF\x86\xC3\xA1\xC3\x87",
     "'PRINT \"\xED\xA0\x80\"'",
     {}},
};

class SourceCharactersTest : public testing::RuntimeTest {
  protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        // mkdtemp writes the chosen name over the six X's, so it needs a string of its own that it
        // can change; the result is kept as the folder.
        std::string pattern = (fs::temp_directory_path() / "orvan-characters-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        RuntimeTest::TearDown();
    }

    // The source read as every command reads it.
    std::string read(const std::string& bytes, std::vector<MissingCharacter>& missing) const
    {
        std::string path = (folder / "PROG.BAS").string();
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before ReadSource opens it. Binary mode keeps the line ends as the case gives them.
        std::ofstream(path, std::ios::binary) << bytes;
        std::string text;
        std::string error;
        EXPECT_EQ(ReadSource(path, text, error, &missing), SourceStatus::Read) << error;
        return text;
    }

    fs::path folder;
};

std::string last_line(const std::string& text)
{
    // Searching for either character handles CR LF, a lone CR and a lone LF alike: after CR LF the
    // LF is the last one found. A text that ends with a line end gives an empty string.
    std::size_t end = text.find_last_of("\r\n");
    return end == std::string::npos ? text : text.substr(end + 1);
}

std::string screen_row(int row, std::size_t count)
{
    std::string shown;
    for (int x = 1; x <= static_cast<int>(count); ++x)
        shown.push_back(
            static_cast<char>(platform::TextScreen[static_cast<std::size_t>(platform::cell_offset(x, row))]));
    return shown;
}

// What the stream writes for console output.
std::string streamed(const std::string& output, platform::StreamEncoding encoding)
{
    // The stream writes into a pipe that is read back only afterwards, in the same process, so the
    // output has to fit in the pipe's buffer; a longer one would block the write.
    int out[2];
    if (pipe(out) != 0)
        return "no pipe";
    {
        // The inner scope ends the display's life before its descriptor is closed below.
        platform::StreamDisplay stream(out[1], STDIN_FILENO);
        stream.set_encoding(encoding);
        stream.text_output(output);
        stream.flush();
    }
    // The read loop ends when read returns 0, which happens only once the writing end is closed;
    // left open, the loop would wait forever.
    close(out[1]);
    std::string written;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        written.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    return written;
}

// The generated Pascal of a source text, with an empty template.
std::string translated(std::string text)
{
    LineReader no_template;
    LineReader source;
    // The stream reads straight from the string's own buffer, so text must stay unchanged while
    // source is in use. An empty text gets no stream, because fmemopen may refuse a size of zero.
    if (!text.empty())
        source.adopt(fmemopen(text.data(), text.size(), "rb"));
    char* pascal = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&pascal, &size);
    TranslationHooks hooks;
    std::string error;
    EXPECT_TRUE(
        TranslateToPascal(no_template, 0, source, CountLinesInText(text), out, "the test", hooks, error))
        << error;
    // open_memstream sets the pointer and the size reliably only on a flush or close, so the copy
    // comes after fclose. The buffer then belongs to the caller, who frees it.
    std::fclose(out);
    std::string written(pascal, size);
    std::free(pascal);
    return written;
}

TEST_F(SourceCharactersTest, EachSourceGivesItsCharactersOnTheScreenTheStreamAndInPascal)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        std::vector<MissingCharacter> missing;
        std::string text = read(c.file, missing);
        EXPECT_EQ(missing, c.missing);
        EXPECT_EQ(CountLinesInText(text), CountLinesInText(c.file)) << "the lines count alike";

        // Each case starts on an empty screen with no output, so its text stands in row 1 and
        // nothing of the case before is compared.
        platform::clear_screen();
        display.output.clear();
        ExecuteCommand(ShortText(last_line(text)));
        // One cell more than the text is read, to see that PRINT's text is followed by a blank and
        // not by a further character.
        EXPECT_EQ(screen_row(1, c.cells.size() + 1), c.cells + " ");
        EXPECT_EQ(display.output, c.cells + " \n");
        // The display's output is still in code page 437; the encoding is applied only by the
        // stream, so the same bytes are sent through it once for each encoding.
        EXPECT_EQ(streamed(display.output, platform::StreamEncoding::Utf8), c.stream + " \n");
        EXPECT_EQ(streamed(display.output, platform::StreamEncoding::CodePage437), c.cells + " \n");

        std::string pascal = translated(text);
        EXPECT_NE(pascal.find("EXECUTECOMMAND (" + c.literal + ");\r\n"), std::string::npos) << pascal;
    }
}

TEST_F(SourceCharactersTest, TheLimitsHoldForTheFileAsRead)
{
    // Decoding shortens the text, never its lines: a line of 255 two-byte characters is read
    // whole, as 255 characters.
    std::vector<MissingCharacter> missing;
    std::string wide;
    // The line takes 510 bytes in the file, so a limit of 255 applied before decoding would lose
    // half of it.
    for (int i = 0; i < 255; ++i)
        wide += "\xC3\xA9";
    std::string text = read("PRINT 1\r\n" + wide + "\r\n", missing);
    EXPECT_EQ(text, "PRINT 1\r\n" + std::string(255, '\x82') + "\r\n");
    EXPECT_TRUE(missing.empty());
}

} // namespace
} // namespace orvan
