/*
 * Tests the line scanner in two ways: by fixed cases with worked results, and by random lines on
 * which the fast joins must agree with word-by-word references. The word functions read
 * CurrentLine from ScanPos, which counts from 1, and move it on. A test therefore sets both
 * globals before a run of calls, and puts ScanPos back when two functions are to be compared on
 * the same text. The random seeds are fixed, so a failing line turns up again on the next run.
 */
#include "runtime/base/error_state.h"
#include "runtime/interp/scanner.h"
#include "tests/support/scanner_reference.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace orvan {
namespace {

class ScannerTest : public ::testing::Test {
  protected:
    // A failed ExpectWord leaves ErrorFlag and ErrorMessage set, which would otherwise carry over
    // into the next test.
    void SetUp() override { ResetErrorState(); }
};
using ScannerDifferential = ScannerTest;

TEST_F(ScannerTest, PrepareLineSpacesSeparatorsAndJoinsBrackets)
{
    struct Case {
        std::string_view line;
        std::string_view prepared;
    };
    // Blanks already in the line stay beside the inserted ones, so "A, B" gets two after its
    // comma. Quotes protect the case of letters but not separators: the comma in "a,b" is spaced
    // as well.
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
    // The line has 254 characters. Spacing the first comma makes 256, so the C falls off and the
    // second comma stands in place 255. The blank put before that comma then pushes it out too,
    // leaving " , B " at the end.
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
    // Spacing the comma turns 254 characters into 256, so the Y is lost. Both blanks before the
    // bracket are then removed, which leaves 253 characters and room to spare, but no Y.
    ShortText joined = PrepareLine(ShortText(with_bracket));
    EXPECT_EQ(joined.view(), std::string(249, 'A') + " ,[X");
}

TEST_F(ScannerTest, GetWordSplitsPreparedLines)
{
    struct Case {
        std::string_view line;
        std::vector<std::string_view> words;
    };
    // A sign is a word of its own only where a word begins: "=5" splits, "A=1" stays whole. A
    // quote may open inside a word and hides blanks until it closes, or up to the end of the line
    // if it stays open.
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
        // Asked twice, because the end must be stable: a further call gives an empty word again.
        EXPECT_TRUE(GetWord().empty());
        EXPECT_TRUE(GetWord().empty());

        // A scanner of a text of its own makes the same words and leaves the globals alone.
        const ShortText prepared = PrepareLine(UpperOutsideQuotes(ShortText(c.line)));
        // The globals get a different text, so a WordScanner that read them by mistake would
        // return the wrong words.
        CurrentLine = ShortText("OTHER LINE");
        ScanPos = 1;
        WordScanner words(prepared.view());
        for (std::string_view word : c.words)
            EXPECT_EQ(words.next(), word);
        EXPECT_TRUE(words.next().empty());
        EXPECT_TRUE(words.next().empty());
        // The end position is one past the last character, also for the line of blanks, which are
        // skipped without giving a word.
        EXPECT_EQ(words.position(), prepared.length() + 1);
        EXPECT_EQ(ScanPos, 1);
    }
}

TEST_F(ScannerTest, JoinRemainingWordsKeepsBlanksInsideQuotes)
{
    struct Case {
        std::string_view line;
        int from;
        std::string_view joined;
    };
    // The number is the starting position: 6 in the first case is the blank after "LET N". A start
    // of 0 reads like 1, and a start behind the last character joins nothing.
    const Case cases[] = {
        {"LET N = N + I*2", 6, "=N+I*2"},
        {R"(PRINT "A B" ; C)", 1, R"(PRINT"A B";C)"},
        {R"(X "A B)", 1, R"(X"A B)"}, // an open quote runs to the end
        {R"(A"B C"D E)", 1, R"(A"B C"DE)"},
        {R"(A "B" "C D")", 3, R"("B""C D")"},
        {R"(Q "A B" C)", 4, R"(AB" C)"}, // from inside a quote: its closing quote opens one
        {"<= X", 1, "<=X"},
        {"   ", 1, ""},
        {"A B", 0, "AB"},
        {"A B", 4, ""},
        {"A B", 9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CurrentLine = ShortText(c.line);
        ScanPos = static_cast<std::int16_t>(c.from);
        EXPECT_EQ(JoinRemainingWords().view(), c.joined);
        // Joining stops one past the end but does not move a start that lies further out: for "A
        // B" the starts 0 and 4 both end at 4, while 9 stays 9.
        EXPECT_EQ(ScanPos, std::max(c.from, CurrentLine.length() + 1));
    }
}

// The alphabet weighs what decides a word's end: blanks, quotes and the words of their own.
std::string random_words(std::mt19937& random)
{
    static constexpr std::string_view alphabet = "AB1$   \"\",;<=>[]+*";
    std::uniform_int_distribution<int> length_of(0, 30);
    std::uniform_int_distribution<int> long_line(0, 9);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    // About one line in ten has 230 to 260 characters, so some reach the 255 at which ShortText
    // cuts.
    int length = long_line(random) == 0 ? 230 + length_of(random) : length_of(random);
    std::string line;
    for (int i = 0; i < length; ++i)
        line.push_back(alphabet[pick(random)]);
    return line;
}

TEST_F(ScannerDifferential, JoinRemainingWordsAgreesWithTheWordByWordJoin)
{
    std::mt19937 random(20261231);
    for (int i = 0; i < 200000; ++i) {
        ShortText line(random_words(random));
        // Starts reach from before the first character to beyond the end, so both versions must
        // also agree on positions outside the text.
        std::uniform_int_distribution<int> start(-2, line.length() + 3);
        auto from = static_cast<std::int16_t>(start(random));
        CurrentLine = line;
        ScanPos = from;
        ShortText fast = JoinRemainingWords();
        std::int16_t fast_end = ScanPos;
        // The first join moved ScanPos to its end; without this the reference would start there.
        ScanPos = from;
        ShortText reference = JoinRemainingWordsReference();
        ASSERT_EQ(fast.view(), reference.view()) << "line: " << line.view() << " from " << from;
        ASSERT_EQ(fast_end, ScanPos) << "line: " << line.view() << " from " << from;
    }
}

TEST_F(ScannerDifferential, JoinsUpToAWordAgreeWithTheWordByWordJoins)
{
    // Stops that are words of their own, words that occur in the random lines, a word that
    // only begins like them, a quoted one and the empty stop.
    static constexpr std::string_view Stops[] = {",", ";", "=", "<", "A", "AB", "B1", "\"A\"", "THEN", ""};
    std::mt19937 random(20261230);
    std::uniform_int_distribution<std::size_t> stop_of(0, std::size(Stops) - 1);
    for (int i = 0; i < 200000; ++i) {
        ShortText line(random_words(random));
        std::uniform_int_distribution<int> start(-2, line.length() + 3);
        auto from = static_cast<std::int16_t>(start(random));
        std::string_view stop = Stops[stop_of(random)];
        CurrentLine = line;
        SCOPED_TRACE(std::string(line.view()) + " from " + std::to_string(from) + " stop " +
                     std::string(stop));

        // The flags start out opposite, so a first pair of joins that left them unset would fail
        // the comparison.
        bool fast_stopped = false;
        bool reference_stopped = true;
        ScanPos = from;
        ShortText fast = JoinWordsUpTo(stop, fast_stopped);
        std::int16_t fast_end = ScanPos;
        ScanPos = from;
        ShortText reference = JoinWordsUpToReference(stop, reference_stopped);
        ASSERT_EQ(fast.view(), reference.view());
        ASSERT_EQ(fast_stopped, reference_stopped);
        ASSERT_EQ(fast_end, ScanPos);

        ScanPos = from;
        fast = JoinWordsWithBlanksUpTo(stop, fast_stopped);
        fast_end = ScanPos;
        ScanPos = from;
        reference = JoinWordsWithBlanksUpToReference(stop, reference_stopped);
        ASSERT_EQ(fast.view(), reference.view());
        ASSERT_EQ(fast_stopped, reference_stopped);
        ASSERT_EQ(fast_end, ScanPos);

        // ExpectWord against the copies it used to make: the taken word and the expected one,
        // both upper-cased outside quotes. The expected words are cased at random.
        std::string expected(stop);
        // Adding 32 turns an ASCII capital into its small letter. This also reaches the letter in
        // the quoted stop, where the changed case must then count as a difference.
        for (char& c : expected)
            if (c >= 'A' && c <= 'Z' && random() % 2 == 0)
                c = static_cast<char>(c + 32);
        ScanPos = from;
        ShortText taken = GetWord();
        std::int16_t taken_end = ScanPos;
        // Worked out from a separate GetWord, whose end position is kept because ExpectWord must
        // use up the word even when it does not match.
        bool same = UpperOutsideQuotes(taken) == UpperOutsideQuotes(ShortText(expected));
        ScanPos = from;
        // A mismatch in an earlier round would still have the flag up and spoil the comparison
        // with !same.
        ResetErrorState();
        ASSERT_EQ(ExpectWord(expected), same);
        ASSERT_EQ(ScanPos, taken_end);
        ASSERT_EQ(ErrorFlag, !same);
    }
}

TEST_F(ScannerTest, ExpectWordComparesOutsideQuotesInUpperCase)
{
    struct Case {
        std::string_view line;
        std::string_view word;
        bool same;
    };
    // A letter's case counts only behind an opening quote: in a"b"c the b must match exactly while
    // a and c need not, and an open quote protects the rest of the word.
    const Case cases[] = {
        {"as", "AS", true},
        {"\"as\"", "\"AS\"", false},
        {"\"as\"", "\"as\"", true},
        {"a\"b\"c", "A\"b\"C", true},
        {"a\"b\"c", "A\"B\"C", false},
        {"\"a", "\"A", false},
        {"=", "=", true},
        {"A", "AS", false},
        {"a\"", "A\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ResetErrorState();
        CurrentLine = ShortText(c.line);
        ScanPos = 1;
        EXPECT_EQ(ExpectWord(c.word), c.same);
    }
}

TEST_F(ScannerTest, ExpectWordRecordsWhatWasExpected)
{
    // With no word left, ExpectWord compares against an empty word, fails and records the message.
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
    // The third word is X. The message shows the expected word in capitals although it was passed
    // in small letters.
    EXPECT_FALSE(ExpectWord("as"));
    EXPECT_EQ(ErrorMessage.view(), "AS expected.");
}

TEST_F(ScannerTest, TextHelpers)
{
    // The third quote opens a new quoted part, so ef keeps its case though no quote closes it.
    EXPECT_EQ(UpperOutsideQuotes(ShortText(R"("ab"cd"ef)")).view(), R"("ab"CD"ef)");
    // The byte 0xE9 is no ASCII letter and must pass through unchanged.
    EXPECT_EQ(UpperOutsideQuotes(ShortText("a\xe9z")).view(), "A\xe9Z");

    struct Case {
        std::string_view text;
        bool is_string;
    };
    // A $ or a quote makes a text a string expression, but LEN and ASC outweigh them: LEN(A$)
    // holds a $ and "LENGTH" is quoted, yet both are expected to be false.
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
