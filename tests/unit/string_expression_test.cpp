#include "runtime/eval/string_expression.h"

#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace orvan {
namespace {

using StringExpressionTest = testing::RuntimeTest;

struct Case {
    std::string_view text;
    std::string expected;
};

TEST_F(StringExpressionTest, LiteralsLoseTheirQuotesAndTheRestIsUpperCased)
{
    const Case cases[] = {
        {R"("HELLO")", "HELLO"},
        {"hello", "HELLO"},        // unquoted text is upper-cased
        {R"("Hello")", "Hello"},   // quoted text keeps its case
        {R"("A" + "B")", "A + B"}, // no concatenation operator: the rest stays
        {R"("A$B")", "A$B"},       // a "$" but no function: a plain literal
        {"NAME$", "NAME$"},        // a string variable never assigned
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EvaluateString(ShortText(c.text)).view(), c.expected) << c.text;
}

TEST_F(StringExpressionTest, FunctionsAndTheirCharacterRanges)
{
    const Case cases[] = {
        {R"(MID$("HELLO",2,3))", "ELL"},
        {R"(MID$("HELLO",0,2))", "HE"},    // a start below 1 counts as 1
        {R"(MID$("HELLO",9,1))", ""},      // a start past the end
        {R"(MID$("HELLO",2))", "HE"},      // two arguments: the start is empty, so 0
        {R"(MID$("HELLO",4,9))", "LO"},    // a count past the end stops there
        {R"(mid$("Hello",2,2.5))", "ell"}, // 2.5 rounds to 3; the name in any case
        {R"(LEFT$("HELLO",2))", "HE"},
        {R"(LEFT$("HELLO",9))", "HELLO"},
        {R"(LEFT$("HELLO",0))", ""},
        {R"(LEFT$("HELLO",-1))", ""},
        {R"(RIGHT$("HELLO",3))", "LLO"},
        {R"(RIGHT$("HELLO",9))", "HELLO"},
        {R"(RIGHT$("HELLO",0))", ""},
        {"CHR$(65)", "A"},
        {"CHR$(321)", "A"}, // the low 8 bits
        {"CHR$(-1)", "\xFF"},
        {"CHR$(65", std::string(1, '\0')}, // without ")" nothing is kept, and that is 0
        {R"(CONCAT$("AB","CD"))", "ABCD"},
        {R"(CONCAT$("A,B","CD"))", "A,B,"}, // split at the literal's comma
        {R"(UCASE$("abc"))", "ABC"},
        {R"(LCASE$("ABC"))", "abc"},
        {R"(LCASE$("A1b"))", "a1b"},
        // Only the first function of the fixed order is evaluated, on the arguments after its
        // own name up to the first ")".
        {R"(LEFT$(MID$("HELLO",2,3),2))", "ELL"},
        {R"("X"+MID$("HELLO",1,1)+"Y")", "H"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EvaluateString(ShortText(c.text)).view(), c.expected) << c.text;
    EXPECT_EQ(display.output, "");
}

TEST_F(StringExpressionTest, MissingBracketOrCommaIsWrittenOnTheScreen)
{
    const Case cases[] = {
        {R"(LEFT$"HELLO",2))", "Error: \"(\" -expected in string expression.\n"},
        {R"(UCASE$"abc")", "Error: \"(\" -expected in string expression.\n"},
        {R"(LEFT$("HELLO"))", "Error: \",\" -expected in string expression.\n"},
        {R"(CONCAT$("AB"))", "Error: \",\" -expected in string expression.\n"},
        // A ")" inside a literal ends the argument text, and the comma is behind it.
        {R"(LEFT$("A)B",1))", "Error: \",\" -expected in string expression.\n"},
    };
    for (const Case& c : cases) {
        display.output.clear();
        EXPECT_EQ(EvaluateString(ShortText(c.text)).view(), "") << c.text;
        EXPECT_EQ(display.output, c.expected) << c.text;
    }
}

} // namespace
} // namespace orvan
