#include "runtime/base/error_state.h"
#include "runtime/interp/scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvan {
namespace {

class ScannerTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetErrorState(); }
};

TEST_F(ScannerTest, PrepareLineSpacesSeparatorsAndJoinsBrackets)
{
    struct Case {
        std::string_view line;
        std::string_view prepared;
    };
    const Case cases[] = {
        {"print a,b", "PRINT A , B"},
        {R"(print "a,b"; x)", R"(PRINT "a , b" ;  X)"},
        {"LET A  [I] = 5", "LET A[I] = 5"},
        {"", ""},
        {"A, B", "A ,  B"},
        {"x:y", "X : Y"},
        {"  [1]", "[1]"},
        // The blanks after a separator count as blanks before a following bracket.
        {"A, [1]", "A ,[1]"},
        // The walk goes on right after the bracket: a ";" behind it is spaced too.
        {"A   [1;2]", "A[1 ; 2]"},
        {"let a$ = \"Hello\" + b$", "LET A$ = \"Hello\" + B$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(PrepareLine(ShortText(c.line)).view(), c.prepared);
    }
}

TEST_F(ScannerTest, PrepareLineLosesWhatInsertionsPushPastTheEnd)
{
    // 250 letters then ",,": the first comma's blanks push the tail out, and what is lost
    // stays lost even though later characters would fit.
    std::string line(250, 'A');
    line += ",B,C";
    ShortText prepared = PrepareLine(ShortText(line));
    EXPECT_EQ(prepared.length(), 255);
    EXPECT_EQ(prepared.view().substr(250), " , B ");

    // A comma in the last place: the blank before it fits, the comma does not.
    std::string full(254, 'A');
    full += ",";
    EXPECT_EQ(PrepareLine(ShortText(full)).view(), std::string(254, 'A') + " ");

    // After the cut, a removal before "[" does not bring lost characters back.
    std::string with_bracket(249, 'A');
    with_bracket += ", [XY";
    ShortText joined = PrepareLine(ShortText(with_bracket));
    EXPECT_EQ(joined.view(), std::string(249, 'A') + " ,[X");
}

TEST_F(ScannerTest, GetWordSplitsPreparedLines)
{
    struct Case {
        std::string_view line;
        std::vector<std::string_view> words;
    };
    const Case cases[] = {
        {R"(print "Hello World" ; x)", {"PRINT", R"("Hello World")", ";", "X"}},
        {"IF A=1 THEN", {"IF", "A=1", "THEN"}},
        {"=5", {"=", "5"}},
        {"<=X", {"<", "=", "X"}},
        {R"(PRINT "AB C)", {"PRINT", R"("AB C)"}},
        {R"(A"B C"D E)", {R"(A"B C"D)", "E"}},
        {"   ", {}},
        {"A , B", {"A", ",", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CurrentLine = PrepareLine(UpperOutsideQuotes(ShortText(c.line)));
        ScanPos = 1;
        for (std::string_view word : c.words)
            EXPECT_EQ(GetWord().view(), word);
        EXPECT_TRUE(GetWord().empty());
        EXPECT_TRUE(GetWord().empty());
    }
}

TEST_F(ScannerTest, ExpectWordRecordsWhatWasExpected)
{
    CurrentLine = ShortText("");
    ScanPos = 1;
    EXPECT_FALSE(ExpectWord("="));
    EXPECT_TRUE(ErrorFlag);
    EXPECT_EQ(ErrorMessage.view(), "= expected.");

    ResetErrorState();
    CurrentLine = ShortText("= AS X");
    ScanPos = 1;
    EXPECT_TRUE(ExpectWord("="));
    EXPECT_TRUE(ExpectWord("as"));
    EXPECT_FALSE(ErrorFlag);
    EXPECT_FALSE(ExpectWord("as"));
    EXPECT_EQ(ErrorMessage.view(), "AS expected.");
}

TEST_F(ScannerTest, TextHelpers)
{
    EXPECT_EQ(UpperOutsideQuotes(ShortText(R"("ab"cd"ef)")).view(), R"("ab"CD"ef)");
    EXPECT_EQ(UpperOutsideQuotes(ShortText("a\xe9z")).view(), "A\xe9Z");

    struct Case {
        std::string_view text;
        bool is_string;
    };
    const Case cases[] = {
        {"A$", true},   {"\"5\"", true}, {"MID$(A$,1,2)", true}, {"LEN(A$)", false}, {"ASC(B$)", false},
        {"X+1", false}, {"", false},     {"\"LENGTH\"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsStringExpression(c.text), c.is_string) << c.text;

    ShortText blanks("   ");
    TrimSpaces(blanks);
    EXPECT_TRUE(blanks.empty());
    ShortText padded("  A B  ");
    TrimSpaces(padded);
    EXPECT_EQ(padded.view(), "A B");
}

} // namespace
} // namespace orvan
