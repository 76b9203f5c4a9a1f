/*
 * Runs RunCheck on small BASIC sources saved as real files and compares its result code, its
 * output and its error text exactly, down to each newline. The fixture makes a fresh folder for
 * each test, put_source writes a source into it, and check passes the path on and collects what
 * was written to two temporary streams. The tests cover the line limit, characters outside code
 * page 437, and the place a warning names. Sources are given as raw bytes, since line ends and
 * encoding are part of what is tested.
 */
#include "checker/check_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvan::check {
namespace {

namespace fs = std::filesystem;

class CheckCommandTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X's in place, so it needs a writable string; afterwards
        // pattern holds the name of the folder it made.
        std::string pattern = (fs::temp_directory_path() / "orvan-check-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string put_source(const std::string& name, const std::string& bytes) const
    {
        std::string path = (folder / name).string();
        // Binary mode keeps "\r\n" and a lone "\r" as given. The temporary stream closes at the
        // end of the statement, so the bytes are in the file before the path is returned. An
        // existing file of that name is replaced, which lets the cases of one test share a name.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    struct Outcome {
        int code = 0;
        std::string out;
        std::string err;
    };
    // Reads from the start, whatever position the writer left, and closes the file, so it can be
    // called only once for each stream. Closing also deletes a file made by tmpfile.
    static std::string contents(std::FILE* file)
    {
        std::string text;
        std::rewind(file);
        // c is an int so that a byte 0xFF stays distinct from EOF.
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
            text.push_back(static_cast<char>(c));
        std::fclose(file);
        return text;
    }
    static Outcome check(const std::string& path)
    {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        Outcome outcome;
        outcome.code = RunCheck({path}, out, err);
        outcome.out = contents(out);
        outcome.err = contents(err);
        return outcome;
    }

    fs::path folder;
};

// The translator's limit: 157777 counted lines are checked, one more is refused as orvan
// run refuses it, whatever the line ends.
TEST_F(CheckCommandTest, SourcesBeyondTheTranslatorsLineLimitAreRefused)
{
    struct Case {
        std::string_view end;
        // The text after the last line end counts as a line too, so a source has ends + 1 lines:
        // 157776 ends give 157777 lines, the most that passes.
        int ends;
        int code;
        // What follows "orvan check: PATH" on the error stream; empty marks the case that is
        // checked and gives its warning on the output instead.
        std::string err;
    };
    const Case cases[] = {
        {"\r\n", 157776, CheckWarned, ""},
        {"\r\n", 157777, CheckFailed, ": the source has 157778 lines; at most 157777 can be translated\n"},
        {"\n", 157777, CheckFailed, ": the source has 157778 lines; at most 157777 can be translated\n"},
        {"\r", 200000, CheckFailed, ": the source has 200001 lines; at most 157777 can be translated\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ends) + " line ends of " + std::to_string(c.end.size()));
        // A warning on the first line shows whether the source was checked.
        std::string source = "LET CREDIT = 1";
        // The added lines are all empty, so the first line alone can cause a warning.
        for (int i = 0; i < c.ends; ++i)
            source += c.end;
        std::string path = put_source("big.bas", source);
        Outcome got = check(path);
        EXPECT_EQ(got.code, c.code);
        if (c.err.empty()) {
            EXPECT_EQ(got.out, path +
                                   ":1: warning: the predefined name RED is replaced inside CREDIT wherever "
                                   "CREDIT is read\n");
            EXPECT_EQ(got.err, "");
        } else {
            EXPECT_EQ(got.out, "");
            EXPECT_EQ(got.err, "orvan check: " + path + c.err);
        }
    }
}

// A UTF-8 source: the characters that code page 437 cannot hold in a line are reported at
// their line and column, in line order with the other warnings; quoted source text is written
// as UTF-8, whichever way the source was saved.
TEST_F(CheckCommandTest, CharactersReadAsQuestionMarksAreReportedWhereTheyStand)
{
    struct Case {
        const char* name;
        std::string source;
        std::string out; // after each "PATH:"
    };
    // This warning has no column, so the cases put only "1:" in front of it.
    const std::string red =
        " warning: the predefined name RED is replaced inside CREDIT wherever CREDIT is read\n";
    // Columns count characters, not bytes: PRINT, a blank and the quote fill columns 1 to 7, so
    // the euro sign stands at 8. The é on that line is in code page 437 and is not counted; the
    // two characters after it are the "2 more". In the last case the lone byte 0x82 cannot be
    // UTF-8, so it is read as code page 437 and quoted back as the two bytes of é.
    const Case cases[] = {
        {"utf8",
         "LET CREDIT = 1\r\nPRINT \"\xE2\x82\xAC \xC3\xA9\xE4\xB8\xAD\xE4\xB8\xAD\"\r\nPRINT "
         "\"\xE2\x99\xAA\"\n",
         "1:" + red +
             "2:8: warning: the character U+20AC is not in code page 437: it is read as \"?\" "
             "(and 2 more on this line)\n"
             "3:8: warning: the character U+266A stands for a line end in code page 437: it is "
             "read as \"?\"\n"},
        {"utf8, the character first on its line", "LET CREDIT = \"\xF0\x9F\x98\x80\"",
         "1:15: warning: the character U+1F600 is not in code page 437: it is read as \"?\"\n1:" + red},
        {"code page 437", "PRINT \"RED \x82\"\r\n",
         "1: warning: the predefined name RED is replaced inside the quoted text \"RED \xC3\xA9\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = put_source("chars.bas", c.source);
        Outcome got = check(path);
        EXPECT_EQ(got.code, CheckWarned);
        std::string expected;
        // Puts the path before each expected line. Every line in out must end with a newline:
        // without one, find gives npos, end + 1 wraps to 0 and the loop never ends.
        for (std::size_t at = 0, end; at < c.out.size(); at = end + 1) {
            end = c.out.find('\n', at);
            expected += path + ":" + c.out.substr(at, end - at + 1);
        }
        EXPECT_EQ(got.out, expected);
        EXPECT_EQ(got.err, "");
    }
}

// A warning with a column reads FILE:LINE:COLUMN:, one about the whole line FILE:LINE:, and
// the source's raw bytes are checked: a byte-order mark is found where it was saved.
TEST_F(CheckCommandTest, WarningsNameTheirColumnWhereOneIsKnown)
{
    // One fault on each of four lines, so the warnings come in line order. The open quote follows
    // PRINT and a blank, hence column 7.
    std::string path =
        put_source("places.bas", "\xEF\xBB\xBFPRINT 1\r\n\tPRINT 2\r\nPRINT \"a\r\nGOTO NOWHERE\r\n");
    Outcome got = check(path);
    EXPECT_EQ(got.code, CheckWarned);
    EXPECT_EQ(
        got.out,
        path +
            ":1:1: warning: the source begins with a byte-order mark: the file was saved with one; save it "
            "without (as plain text) so that every program reader takes the first line\n" +
            path +
            ":2:1: warning: the line begins with a tab, which is no blank: its first word is no "
            "statement and the line does nothing; indent with blanks\n" +
            path +
            ":3:7: warning: this quote is never closed: the quoted text runs to the end of the line; "
            "add the closing \"\n" +
            path + ":4: warning: GOTO NOWHERE: no label contains NOWHERE; the jump is dropped\n");
}

} // namespace
} // namespace orvan::check
