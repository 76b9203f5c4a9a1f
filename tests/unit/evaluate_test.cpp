// Evaluate end to end: expression texts to the number text of their values, the relational
// split, the words it rewrites itself, and the run-time errors of the arithmetic.

#include "runtime/base/arithmetic_fault.h"
#include "runtime/base/error_state.h"
#include "runtime/eval/evaluate.h"
#include "runtime/eval/number_text.h"
#include "runtime/eval/random_generator.h"
#include "runtime_fixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace orvan {
namespace {

using testing::RuntimeTest;

struct Case {
    std::string_view expression;
    std::string_view result;
};

void expect_results(const Case* begin, const Case* end)
{
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string(c->expression));
        EXPECT_EQ(NumberText(Evaluate(ShortText(c->expression))).view(), c->result);
    }
}

template <std::size_t N> void expect_results(const Case (&cases)[N])
{
    expect_results(cases, cases + N);
}

class EvaluateTest : public RuntimeTest {};

TEST_F(EvaluateTest, PreparesTheText)
{
    const Case cases[] = {
        {"", "0.000000000"},         {"   ", "0.000000000"},
        {"2 + 3", "5.000000000"},    {" s i n ( 0 ) + 1 ", "1.000000000"},
        {"sqrt(16)", "4.000000000"}, {"(1+2", "0.000000000"},    // unbalanced: reported, 0
        {"ERROR", "0.000000000"},                                // the word anywhere gives 0
        {"2+ERROR", "0.000000000"},  {"2+error", "0.000000000"}, // after upper-casing
    };
    expect_results(cases);
}

TEST_F(EvaluateTest, ProductsBindTighterThanSums)
{
    const Case cases[] = {
        {"2+3*4", "14.000000000"},    {"2-3*4", "-10.000000000"},  {"-3*4", "-12.000000000"},
        {"2*(3+4)", "14.000000000"},  {"(2+3)*4", "20.000000000"}, {"8/2/2", "2.000000000"},
        {"2*3-4*5", "-14.000000000"}, {"10-2-3", "5.000000000"},   {"2*3*4/6", "4.000000000"},
        {"((2))", "2.000000000"},     {"-(2+3)", "-5.000000000"},  {"2-(3-(4-5))", "-2.000000000"},
    };
    expect_results(cases);
}

TEST_F(EvaluateTest, SignsAfterOperatorsBelongToTheOperand)
{
    const Case cases[] = {
        {"2*-3", "-6.000000000"},
        {"2--3", "5.000000000"},
        {"2+-3*4", "-10.000000000"},
        {"2--3*4", "14.000000000"},
        {"2*--3", "6.000000000"},
        {"-2*-3", "6.000000000"},
        {"--2", "2.000000000"},
        {"2*-(1+2)", "-6.000000000"},
        {"6/-4", "-1.500000000"},
        {"+-+2", "-2.000000000"},
        {"2-+3", "-1.000000000"},
        {"1E+2*2", "200.000000000"},
        {"1E-2*3", "0.030000000"},
        {"2*1E+2", "200.000000000"},
        // The sign after "&" and "|" negates the left operand, not the right one.
        {"6&-3", "2.000000000"},
        {"6|-3", "-5.000000000"},
    };
    expect_results(cases);
}

TEST_F(EvaluateTest, IntermediateResultsCarryNineDecimals)
{
    const Case cases[] = {
        {"1/3*3", "0.999999999"},
        {"2/3", "0.666666667"},
        {"(1/3)*3", "0.999999999"},
        {"1/3+1/3+1/3", "0.999999999"},
        {"1E-10", "0.000000000"},
        {"1E-10*1", "0.000000000"},
        {"123456789012*1", "123456789010.000000000"}, // 11 significant digits
        {"0.0000000005*1", "0.000000001"},
    };
    expect_results(cases);
    // A number copied from the text keeps its own value; only computed values are rounded.
    EXPECT_EQ(Evaluate(ShortText("1E-10")), 1e-10);
    EXPECT_EQ(Evaluate(ShortText("1E-10*1")), 0.0);
    EXPECT_EQ(Evaluate(ShortText("0.1234567890123")), 0.1234567890123);
    EXPECT_EQ(Evaluate(ShortText("1/3")), 0.333333333);
}

TEST_F(EvaluateTest, BitwiseOperatorsActAtTheProductLevel)
{
    const Case cases[] = {
        {"5&3", "1.000000000"},      {"5|3", "7.000000000"},          {"1+2&3", "3.000000000"},
        {"2.5&3", "3.000000000"},    {"-1&255", "255.000000000"},     {"12 AND 10", "8.000000000"},
        {"12 OR 3", "15.000000000"}, {"1 OR 2 AND 3", "3.000000000"}, {"NOT(0) AND 7", "7.000000000"},
        {"2*3&7", "6.000000000"},
    };
    expect_results(cases);
}

TEST_F(EvaluateTest, TextsWithoutAnOperatorBetweenThemAreJoined)
{
    const Case cases[] = {
        {"2(3)", "23.000000000"},                            // the group's 3.000000000 appended to the 2
        {"(1)5", "1.000000001"},                             // 1.0000000005, rounded half up
        {"2PI", "23.141592654"},     {"PI2", "3.141592654"}, // 3.1415926542
        {"2(3)*2", "46.000000000"},                          // the product takes the joined number
        {"2SIN(0)", "20.000000000"},
    };
    expect_results(cases);
}

TEST_F(EvaluateTest, TheAccumulatedTextIsCutAt255Characters)
{
    // Each product takes 12 characters of the accumulated text ("+1.000000000"): after 21 of
    // them the 22nd is cut to "+1.0", and what follows is lost.
    std::string sum = "1*1";
    for (int n = 2; n <= 30; ++n)
        sum += "+1*1";
    EXPECT_EQ(NumberText(Evaluate(ShortText(sum))).view(), "22.000000000");
    std::string twenty_one = "1*1";
    for (int n = 2; n <= 21; ++n)
        twenty_one += "+1*1";
    EXPECT_EQ(NumberText(Evaluate(ShortText(twenty_one + "+100"))).view(), "121.000000000");
    // An input text longer than 255 characters is cut when it is taken.
    std::string ones(300, '1');
    ones[0] = '0';
    ones[1] = '.';
    EXPECT_EQ(ShortText(ones).length(), 255);
}

TEST_F(EvaluateTest, PowersGroupToTheRightAndFactorialsRepeat)
{
    const Case cases[] = {
        {"2^3", "8.000000000"},      {"2^3^2", "512.000000000"},
        {"2^-1", "0.500000000"},     {"2^0.5", "1.414213562"},
        {"2^(1+1)", "4.000000000"},  {"2^-(1+1)", "0.250000000"},
        {"2^", "1.000000000"},       {"3!", "6.000000000"},
        {"0!", "1.000000000"},       {"1!", "1.000000000"},
        {"3!!", "720.000000000"},    {"5.7!", "120.000000000"},
        {"2^3!", "64.000000000"},    {"3!^2", "36.000000000"},
        {"(1+1)^3", "8.000000000"},  {"((1+1)*2)^2", "16.000000000"},
        {"5-2^2", "1.000000000"},    {"2^-40", "0.000000000"},
        {"2*3^2", "18.000000000"},   {"2^2*3", "12.000000000"},
        {"(2^2)^3", "64.000000000"}, {"4^0.5^2", "1.414213562"},
        {"2^2^-1", "1.414213562"},   {"10^2+1", "101.000000000"},
        {"(3)!", "6.000000000"},     {"2+3!*2", "14.000000000"},
        {"1E+1^2", "100.000000000"}, {"33!", "8683317618800000000000000000000000000.000000000"},
    };
    expect_results(cases);
}

TEST_F(EvaluateTest, BuiltInFunctions)
{
    const Case cases[] = {
        {"SIN(0)", "0.000000000"},
        {"COS(0)", "1.000000000"},
        {"SIN(1)", "0.841470985"},
        {"SQRT(2)", "1.414213562"},
        {"EXP(1)", "2.718281828"},
        {"LN(1)", "0.000000000"},
        {"LOG(100)", "2.000000000"},
        {"ATAN(1)", "0.785398163"},
        {"ABS(2-5)", "3.000000000"},
        {"ACOS(0.5)", "1.047197551"},
        {"ACOS(-0.5)", "2.094395102"}, // in the second quadrant
        {"ACOS(0)", "1.570796327"},
        {"ACOS(1)", "0.000000000"},
        {"ACOS(-1)", "3.141592654"},
        {"ASIN(1)", "1.570796327"},
        {"ASIN(-1)", "-1.570796327"},
        {"ASIN(-0.5)", "-0.523598776"},
        {"ASIN(0.5)", "0.523598776"},
        {"NOT(0)", "-1.000000000"},
        {"NOT(1)", "-2.000000000"},
        {"NOT(2.5)", "-4.000000000"},
        {"NOT(-2.5)", "2.000000000"},
        {"PI", "3.141592654"},
        {"SIN(PI)", "0.000000000"},
        {"TAN(1)", "1.557407725"},
        {"COT(1)", "0.642092616"},
        {"LOG(1000)", "3.000000000"},
        {"EXP(-1)", "0.367879441"},
        {"LN(EXP(2))", "2.000000000"},
        {"ABS(-0)", "0.000000000"},
        {"SIN(SQRT(4)^2)", "-0.756802495"}, // the inner call first, then the power
        {"SQRT(2^2+3^2*0+(5))", "3.000000000"},
        {"COS(PI)*2", "-2.000000000"},
        {"SQRT(9)SQRT(4)", "0.000000000"}, // 3.0000000002.000000000 is no number
    };
    expect_results(cases);
}

TEST_F(EvaluateTest, UnknownCharactersEndTheScanWithWhatWasRead)
{
    const Case cases[] = {
        {"2+X", "2.000000000"}, {"2*E", "2.000000000"},       {"2+3)", "0.000000000"},
        {"2*", "2.000000000"},  {"*5", "0.000000000"},        {"2#3", "2.000000000"},
        {"1+P", "1.000000000"}, {"3+SINE(1)", "3.000000000"}, {"4+COS 1", "4.000000000"},
        {"1,5", "1.000000000"}, {"1E5E3", "0.000000000"},     {"5+1.2.3", "5.000000000"},
    };
    expect_results(cases);
}

TEST_F(EvaluateTest, ComparisonsSplitTheWholeText)
{
    const Case cases[] = {
        {"3>2", "1.000000000"},         {"2>3", "0.000000000"},         {"2=2.0", "1.000000000"},
        {"1<=1", "1.000000000"},        {"2>=3", "0.000000000"},        {"1<2", "1.000000000"},
        {"1<>2", "0.000000000"},        // split at "<": 1 < (0 > 2)
        {"1=1 AND 2=2", "0.000000000"}, // 1 = (1&2 = 2)
        {"(2=3)", "1.000000000"},       // both halves fail the bracket check: 0 = 0
        {"3>2=1", "1.000000000"},       // "=" is searched before ">"
        {"1>2<=3", "1.000000000"},      // "<=" first: (1>2) <= 3
        {"1+1=2", "1.000000000"},       {"0.1+0.2=0.3", "0.000000000"}, // exact equality
        {"2*3=6", "1.000000000"},       {"=", "1.000000000"},           {"SQRT(4)>1.5", "1.000000000"},
    };
    expect_results(cases);
}

TEST_F(EvaluateTest, AscAndLenSeeThePreparedText)
{
    const Case cases[] = {
        {R"(ASC("a"))", "65.000000000"},
        {R"(LEN("a b"))", "2.000000000"}, // blanks are gone
        {R"(LEN(""))", "0.000000000"},
        {R"(ASC(""))", "34.000000000"},
        {R"(LEN("error"))", "0.000000000"}, // upper-cased to ERROR first
        {R"(LEN("ABC")+1)", "4.000000000"},
        {R"(ASC("AB")*2)", "130.000000000"},
        {R"(LEN("AB")+LEN("CDE"))", "5.000000000"},
        {"LEN(5)+1", "0.000000000"},       // no quote: LEN to the end becomes 0
        {"ASC(5)+1", "0.000000000"},       // no quoted character: 0, to the end of the text
        {R"x(2+ASC("))x", "43.000000000"}, // the quoted ")" ends the call
        {R"(ASC("(")+1))", "0.000000000"}, // unbalanced after the rewriting
        {R"(ASC("1")>ASC("0"))", "1.000000000"},
    };
    expect_results(cases);
}

std::uint32_t next_seed(std::uint32_t seed)
{
    return seed * 134775813u + 1u;
}

TEST_F(EvaluateTest, RandomDrawsFromTheGenerator)
{
    const Case fixed[] = {
        {"RANDOM(1)", "0.000000000"},
        {"RANDOM(0)", "0.000000000"},
        {"RANDOM+5", "0.000000000"},
        {"RANDOM(0.4)", "0.000000000"},
    };
    expect_results(fixed);

    RandomSeed = 0;
    std::uint32_t seed = 0;
    for (int n = 0; n < 50; ++n) {
        seed = next_seed(seed);
        Real draw = Evaluate(ShortText("RANDOM(6)+1"));
        EXPECT_EQ(draw, static_cast<Real>((seed >> 16) % 6 + 1));
    }
    // The argument is evaluated and rounded: RANDOM(2*3) draws like RANDOM(6).
    std::uint32_t before = RandomSeed;
    EXPECT_EQ(Evaluate(ShortText("RANDOM(2*2.6)")), static_cast<Real>((next_seed(before) >> 16) % 5));
}

TEST_F(EvaluateTest, RandomIsReplacedLeftToRightBeforeTheSplit)
{
    // Every RANDOM of the whole text is drawn before the text is split at its comparison, so
    // the left-hand call takes the first draw.
    RandomSeed = 0;
    std::uint32_t first = next_seed(0);
    std::uint32_t second = next_seed(first);
    Real left = (first >> 16) % 10;
    Real right = (second >> 16) % 10;
    ASSERT_NE(left < right, right < left); // the seeds tell the orders apart
    EXPECT_EQ(Evaluate(ShortText("RANDOM(10)<RANDOM(10)")), left < right ? 1.0 : 0.0);
}

TEST_F(EvaluateTest, LargeRandomDrawsAreWrittenAsSigned16Bits)
{
    // A seed whose next state draws 39999 from 40000: the draw is written as 39999 - 65536.
    std::uint32_t inverse = 134775813u;
    for (int step = 0; step < 5; ++step)
        inverse *= 2u - 134775813u * inverse;
    std::uint32_t target = 39999u << 16;
    RandomSeed = (target - 1u) * inverse;
    EXPECT_EQ(Evaluate(ShortText("RANDOM(40000)")), 39999.0 - 65536.0);
}

TEST_F(EvaluateTest, LeavesTheCallersTextAlone)
{
    ShortText text("  sin(0) + 1 ");
    (void)Evaluate(text);
    EXPECT_EQ(text.view(), "  sin(0) + 1 ");
}

// Arithmetic faults end the program with the run-time error's code.
struct FaultCase {
    std::string_view expression;
    int code;
};

constexpr FaultCase ArithmeticFaults[] = {
    {"2/0", 200},
    {"1/(1-1)", 200},
    {"-3!", 200},
    {"COT(0)", 200},
    {"1E+38*10", 205},
    {"1E+38+1E+38", 205},
    {"-1E+38-1E+38", 205},
    {"34!", 205},
    {"2^-200", 205},
    {"2^200", 205},
    {"EXP(89)", 205},
    {"EXP(-89)", 205},
    {"-2^2", 207},
    {"0^2", 207},
    {"2*-3^2", 207},
    {"^2", 207},
    {"SQRT(-1)", 207},
    {"LN(0)", 207},
    {"LOG(-1)", 207},
    {"ASIN(2)", 207},
    {"ACOS(-1.5)", 207},
    {"NOT(3000000000)", 207},
    {"RANDOM(3000000000)", 207},
    {"3000000000&1", 207},
    {"1|-3000000000", 207},
    {"3000000000!", 207},
    {"1)^2(", 207}, // the unmatched ")" takes the base 0
};

using EvaluateDeathTest = EvaluateTest;

TEST_F(EvaluateDeathTest, ArithmeticFaultsEndTheProgram)
{
    for (const FaultCase& c : ArithmeticFaults) {
        SCOPED_TRACE(std::string(c.expression));
        std::string message = "Runtime error " + std::to_string(c.code);
        EXPECT_EXIT((void)Evaluate(ShortText(c.expression)), ::testing::ExitedWithCode(c.code), message);
    }
}

// Inside a capture the same faults come back to the caller, and the evaluation still ends
// with a number within the range.
TEST_F(EvaluateTest, CapturedFaultsComeBackToTheCaller)
{
    for (const FaultCase& c : ArithmeticFaults) {
        SCOPED_TRACE(std::string(c.expression));
        FaultCapture capture;
        Real value = Evaluate(ShortText(c.expression));
        EXPECT_EQ(capture.code(), c.code);
        EXPECT_LE(std::fabs(value), MaxReal);
    }
}

TEST_F(EvaluateTest, ValuesAtTheEdgesOfTheRange)
{
    const Case cases[] = {
        {"EXP(88)", "165163625500000000000000000000000000000.000000000"},
        {"1E+38*1.7", "170000000000000000000000000000000000000.000000000"},
        {"1E-38*1E-38", "0.000000000"}, // below the range: 0, no fault
        {"1E-63", "0.000000000"},
        {"1E64", "0.000000000"},     // an exponent beyond 63 reads as 0
        {"EXP(-88)", "0.000000000"}, // within the range, but below the ninth decimal
    };
    expect_results(cases);
}

} // namespace
} // namespace orvan
