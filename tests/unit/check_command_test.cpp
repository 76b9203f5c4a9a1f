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
        std::string pattern = (fs::temp_directory_path() / "orvan-check-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string put_source(const std::string& name, const std::string& bytes) const
    {
        std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    struct Outcome {
        int code = 0;
        std::string out;
        std::string err;
    };
    static std::string contents(std::FILE* file)
    {
        std::string text;
        std::rewind(file);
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
        int ends;
        int code;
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

// A warning with a column reads FILE:LINE:COLUMN:, one about the whole line FILE:LINE:, and
// the source's raw bytes are checked: a byte-order mark is found where it was saved.
TEST_F(CheckCommandTest, WarningsNameTheirColumnWhereOneIsKnown)
{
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
