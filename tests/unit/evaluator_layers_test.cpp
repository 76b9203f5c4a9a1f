// The evaluator's layers one by one: the text each returns, and the operand helpers of
// powers and factorials.

#include "runtime/eval/arithmetic_terms.h"
#include "runtime/eval/numeric_functions.h"
#include "runtime/eval/powers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace orvan {
namespace {

struct TextCase {
    std::string_view input;
    std::string_view output;
};

TEST(ApplyFunctionsTest, ReplacesCallsAndKeepsTheRest)
{
    const TextCase cases[] = {
        {"SIN(0)+1", "0.000000000+1"},
        {"2*PI", "2*3.141592654"},
        {"2PI", "23.141592654"},
        {"1E+5*(2)^3!", "1E+5*(2)^3!"},
        {"SQRT(4)^2", "2.000000000^2"},
        {"ABS(-2)ABS(-3)", "2.0000000003.000000000"},
        {"SIN(PI)", "-0.000000000"}, // the sine of 3.141592654 is about -4.1E-10
        {"LN(EXP(1))", "1.000000000"},
        {"COS(SIN(0))", "1.000000000"},
        {"NOT(NOT(5))", "5.000000000"},
        {"ABS(2-5)*2", "3.000000000*2"},
        // An error ends the scan: what was built so far is the result.
        {"2+X+3", "2+"},
        {"1+P+2", "1+"},
        {"SIN 1", ""},
        {"1+SINH(1)", "1+"},
        {"3\"", "3"},
        {"4,5", "4"},
        {"5+sin(1)", "5+"}, // only upper-case names are known here
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.input));
        EXPECT_EQ(ApplyFunctions(ShortText(c.input)).view(), c.output);
    }
}

TEST(ApplyFunctionsTest, PiIsTheSixByteRealsValue)
{
    EXPECT_NEAR(PI, 3.14159265358830, 1e-14);
    EXPECT_NE(PI, 3.14159265358979);
    EXPECT_EQ(PeekThree(ShortText("SQRT(2)"), 1), "QRT");
    EXPECT_EQ(PeekThree(ShortText("LN"), 1), "N");
    EXPECT_EQ(PeekThree(ShortText("LN"), 2), "");
}

TEST(ApplyPowersTest, ReplacesPowersAndFactorialsFromTheRight)
{
    const TextCase cases[] = {
        {"1+2", "1+2"},
        {"2^3", "8.000000000"},
        {"1+2^3*4", "1+8.000000000*4"},
        {"5-2^2", "5-4.000000000"},
        {"2^3^2", "512.000000000"},
        {"2^3!", "64.000000000"},
        {"3!^2", "36.000000000"},
        {"3!!", "720.000000000"},
        {"(1+1)^3", "8.000000000"},
        {"2*(1+1)^3", "2*8.000000000"},
        {"((1+1)*2)^2", "16.000000000"},
        {"(2)(3)^2", "(2)9.000000000"},
        {"1E+1^2", "100.000000000"},
        {"2^-1", "0.500000000"},
        {"2^+-+2", "0.250000000"},
        {"2^(1+1)!", "4.000000000"}, // the "!" applies to the bracketed exponent
        {"2^", "1.000000000"},
        {"4!+3!", "24.000000000+6.000000000"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.input));
        EXPECT_EQ(ApplyPowers(ShortText(c.input)).view(), c.output);
    }
}

TEST(ApplyPowersTest, BaseScanStopsAtTheStartOfTheText)
{
    // A ")" without a matching "(" on its left: the scan stops at the start, everything up
    // to the ")" is taken and the base reads as 0.
    ShortText text("1+2)");
    int position = 5;
    EXPECT_EQ(TakeBaseOperand(position, text), 0.0);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(text.view(), "");

    ShortText factorial("2)!(3");
    EXPECT_EQ(ApplyPowers(factorial).view(), "1.000000000(3");

    ShortText leading(")!");
    EXPECT_EQ(ApplyPowers(leading).view(), "1.000000000");
}

TEST(ApplyPowersTest, OperandHelpersEditTheText)
{
    {
        ShortText text("2^-(1+1)*3");
        EXPECT_EQ(TakeExponentOperand(2, text), -2.0);
        EXPECT_EQ(text.view(), "2*3");
    }
    {
        ShortText text("2^1E+2+1");
        EXPECT_EQ(TakeExponentOperand(2, text), 100.0);
        EXPECT_EQ(text.view(), "2+1");
    }
    {
        ShortText text("2^(3");
        EXPECT_EQ(TakeExponentOperand(2, text), 3.0); // the group runs to the end
        EXPECT_EQ(text.view(), "2");
    }
    {
        ShortText text("5*-3");
        int position = 5;
        EXPECT_EQ(TakeBaseOperand(position, text), -3.0); // the sign follows an operator
        EXPECT_EQ(position, 2);
        EXPECT_EQ(text.view(), "5*");
    }
    {
        ShortText text("5-3");
        int position = 4;
        EXPECT_EQ(TakeBaseOperand(position, text), 3.0); // a binary minus stays
        EXPECT_EQ(text.view(), "5-");
    }
    {
        ShortText text("1+(2*(1+1))");
        int position = 12;
        EXPECT_EQ(TakeBaseOperand(position, text), 4.0);
        EXPECT_EQ(position, 2);
        EXPECT_EQ(text.view(), "1+");
    }
    {
        ShortText text("4!!!+1");
        int position = 4;
        EXPECT_EQ(CountFactorialMarks(position, text), 3);
        EXPECT_EQ(position, 2);
        EXPECT_EQ(text.view(), "4+1");
    }
}

TEST(FactorialTest, CountsTheIntegerPart)
{
    EXPECT_EQ(Factorial(0), 1);
    EXPECT_EQ(Factorial(0.9), 1);
    EXPECT_EQ(Factorial(5.7), 120);
    EXPECT_EQ(Factorial(10), 3628800);
    EXPECT_NEAR(Factorial(33), 8.68331761881189e36, 1e22);
    // The count is the integer part modulo 65536.
    EXPECT_EQ(Factorial(65536 + 4), 24);
    EXPECT_EQ(Factorial(65536), 1);
}

TEST(EvaluateTermsTest, ScansOnceAndSumsWhatItGathered)
{
    struct Case {
        std::string_view text;
        Real value;
    };
    const Case cases[] = {
        {"2+3)", 5}, // the ")" is reported and ends the scan
        {"2*", 2},   // the missing operand is reported; nothing is appended
        {"*5", 0},   // the missing left operand counts as 0
        {"2*3+)4", 6},  {"1+2*3*4", 25}, {"-(1+2)*3", -9},
        {"2(3)", 23},   {"(1)(2)", 0},                // 1.0000000002.000000000 is no number
        {"1E+2", 100},  {"+", 0},        {"1+2E", 1}, // "2E" is no number
        {"3*(2", 6},                                  // the group runs to the end of the text
        {"(", 0},       {"8/-2", -4},    {"-8/2", -4},
        {"7|8&12", 12}, // one level, left to right: (7|8)&12
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(EvaluateTerms(ShortText(c.text)), c.value);
    }
    EXPECT_EQ(SumTerms(ShortText("1+2-3--4+-5")), -1);
    EXPECT_EQ(SumTerms(ShortText("")), 0);
    EXPECT_EQ(SumTerms(ShortText("2x+3")), 5); // other characters are passed over
}

} // namespace
} // namespace orvan
