// The plan of an expression against Evaluate on the text with the values put in place of the
// names, as the substitution puts them: the same value to the last bit (a zero may differ in
// its sign only, which no number text shows), and no value exactly where the text faults.

#include "runtime/base/arithmetic_fault.h"
#include "runtime/eval/evaluate.h"
#include "runtime/eval/expression_plan.h"
#include "runtime/eval/number_reading.h"
#include "runtime/eval/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace orvan {
namespace {

struct Binding {
    std::string name;
    std::string value; // the value text as the store holds it
};

// The expression with every name replaced by its value text, name by name; the names of a
// test never occur inside one another or inside a value.
std::string substituted(std::string text, const std::vector<Binding>& bindings)
{
    for (const Binding& binding : bindings)
        for (std::size_t at = text.find(binding.name); at != std::string::npos;
             at = text.find(binding.name, at + binding.value.size()))
            text.replace(at, binding.name.size(), binding.value);
    return text;
}

bool same_value(Real a, Real b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) || (a == 0.0 && b == 0.0);
}

// Runs the plan of the expression against Evaluate; returns whether the plan took the shape.
bool expect_plan_agrees(const std::string& expression, const std::vector<Binding>& bindings)
{
    ExpressionPlan plan;
    if (!MakeExpressionPlan(expression, plan))
        return false;
    for (int i = 0; i < plan.leaf_count; ++i) {
        std::string_view leaf = plan.leaves[static_cast<std::size_t>(i)];
        bool bound = false;
        for (const Binding& binding : bindings) {
            if (binding.name == leaf) {
                plan.values[static_cast<std::size_t>(i)] = TextToNumber(binding.value);
                bound = true;
            }
        }
        EXPECT_TRUE(bound) << leaf;
    }
    std::string text = substituted(expression, bindings);
    Real reference = 0.0;
    int fault = 0;
    {
        FaultCapture capture;
        reference = Evaluate(ShortText(text));
        fault = capture.code();
    }
    Real value = 0.0;
    bool ran = RunExpressionPlan(plan, value);
    EXPECT_EQ(ran, fault == 0) << expression << " as " << text << " (fault " << fault << ")";
    if (ran && fault == 0) {
        EXPECT_TRUE(same_value(value, reference))
            << expression << " as " << text << ": " << std::hexfloat << value << " against " << reference;
    }
    return true;
}

TEST(ExpressionPlanTest, TakesSumsOfProductsWithTheEvaluatorsValue)
{
    const std::vector<Binding> bindings = {
        {"N", " 1.2345678900E+09"},
        {"I", "1234"},
        {"X", "-2.5000000000E+00"},
        {"Q", " 3.3333333333E-01"},
        {"W", " 1.0000000000E+30"},
        {"Z", "0"},
        {"M", "-17"},
        {"H", " 2.5000000000E-09"},
        {"T", " 6.6666666667E+10"},
    };
    const std::string cases[] = {
        "N+I*2", // the counted loop's LET
        "N",
        "-N",
        "+N",
        "N-I",
        "N--I",
        "N+-I",
        "--N*-I",
        "-X*2", // the sign in front goes with the number into the product
        "1-X*3",
        "1--X*3",
        "1---X*3",
        "M*M-M",
        "Q*3",   // the product is written with 9 decimals: 0.999999999
        "Q*3*3", // and read back before the next factor
        "1/3*3",
        "I/7+I/7",
        "H*1", // halves of the ninth decimal
        "H*3",
        "H+0",
        "T*1.5", // past 11 significant digits
        "T*3/2",
        "T+T",
        "W*W*100",
        "W/3",
        "Z*-1",
        "-Z",
        "Z/N",
        "1E-10",   // a lone number keeps its whole value
        "1E-10*1", // a product does not
        "0.0000000004*1",
        "0.0000000006*1",
        ".5*N",
        "2E+3*I",
        "1E70*1", // an exponent beyond 63 reads as 0
        "99999999999*10",
        "12345678901.7*1",
        "N<I",
        "N>=I*1000000",
        "I<=1234",
        "I=1234.0",
        "X>-3",
        "N*2=N+N",
        "I&1", // the bitwise operators round their operands
        "I|1",
        "I&1=1",
        "X&7", // -2.5 rounds to -3
        "X|0",
        "Q&1",
        "M&-1", // the sign after the operator goes to the left operand
        "M|-4",
        "I&-X",
        "I&X",
        "1-I&3",
        "1-X*3&5",
        "I*-1&6",
        "N&N",
        "W&1", // beyond 32 bits: the program ends
        "1&W",
        "T|1",
        "I&1*3/2",
        "Z|-Z",
        "I|-Z", // the sign of a zero goes to the left operand too
        "I&-Z",
        "M&3",
        "M|I",
    };
    for (const std::string& expression : cases)
        EXPECT_TRUE(expect_plan_agrees(expression, bindings)) << expression << " was not planned";
}

TEST(ExpressionPlanTest, StepsThatEndTheProgramGiveNoValue)
{
    const std::vector<Binding> bindings = {
        {"BIG", " 1.0000000000E+30"}, {"Z", "0"}, {"Y", " 2.0000000000E+00"}};
    for (const std::string expression :
         {"Y/Z", "BIG*BIG*BIG", "BIG*BIG*BIG+1", "BIG*1E30*1E30", "1/Z<2", "2<Y/Z", "Y*0/Z"})
        EXPECT_TRUE(expect_plan_agrees(expression, bindings)) << expression << " was not planned";
}

TEST(ExpressionPlanTest, DeclinesEveryOtherShape)
{
    const std::string cases[] = {
        "",       "N+",       "*N",    "N*", "N**2",
        "2N",     // a number joined to a name
        "N.5",    // a name joined to a number
        "N$",     // a string
        "A[1]",   // an element
        "(N+1)",  // brackets
        "N^2",    // powers
        "N!",     // factorials
        "SIN(N)", // functions
        "-N&1",   // a sign of its own before the left operand of "&" or "|"
        "1--N|1", "2+-I*3&1",
        "N<>1", // two comparisons
        "N<=>1",  "N=<1",     "N<1<2", "N<", "=N",   "1.2.3", "1E", "1E+", "2E+N", ".", "\"A\"", "N:PRINT1",
    };
    for (const std::string& expression : cases) {
        ExpressionPlan plan;
        EXPECT_FALSE(MakeExpressionPlan(expression, plan)) << expression;
    }
}

TEST(ExpressionPlanTest, DeclinesWhatTheTextPathWouldCut)
{
    // Each name may bring 17 characters: 15 of them make a text of 255, 16 one too long.
    auto sum_of = [](int count) {
        std::string text = "A";
        for (int i = 1; i < count; ++i)
            text += "*A";
        return text;
    };
    ExpressionPlan plan;
    EXPECT_TRUE(MakeExpressionPlan(sum_of(14), plan));
    EXPECT_FALSE(MakeExpressionPlan(sum_of(16), plan));
    // The accumulated text of a side: terms of at most 50 characters of number text each,
    // with their signs.
    std::string products = "A*2";
    for (int i = 1; i < 4; ++i)
        products += "+A*2";
    EXPECT_TRUE(MakeExpressionPlan(products, plan));
    EXPECT_FALSE(MakeExpressionPlan(products + "+A*2", plan));
}

// Random shapes over three names and random values: stored forms of numbers across the range,
// counters, zeros, and products near the rounding boundaries of the number text.
TEST(ExpressionPlanTest, AgreesWithEvaluateOnRandomExpressions)
{
    std::mt19937_64 random(20261231);
    const char* const numbers[] = {"2", "0.5",       "3.25", "1E-10", "1E+5",  ".5",
                                   "7", "123456789", "0",    "1E70",  "1.5E-9"};
    const char* const operators[] = {"+", "-", "*", "/", "&", "|"};
    const char* const relations[] = {"<=", ">=", "=", "<", ">"};
    auto random_value = [&random]() -> std::string {
        switch (random() % 5) {
        case 0:
            return std::to_string(static_cast<int>(random() % 65536) - 32768);
        case 1:
            return "0";
        case 2: { // a whole or half multiple of a small power of ten
            Real value = static_cast<Real>(random() % 2000000) / 2.0 *
                         std::pow(10.0, static_cast<int>(random() % 24) - 14);
            return std::string(StoredNumberText(random() & 1 ? -value : value).view());
        }
        default: {
            Real value = std::ldexp(1.0 + static_cast<Real>(random() >> 11) * 0x1p-53,
                                    static_cast<int>(random() % 120) - 60);
            return std::string(StoredNumberText(random() & 1 ? -value : value).view());
        }
        }
    };
    auto random_signs = [&random]() {
        std::string signs;
        int count = static_cast<int>(random() % 6); // none most of the time, else one or two
        for (int i = 0; i < count && count <= 2; ++i)
            signs += random() & 1 ? "-" : "+";
        return signs;
    };
    auto random_side = [&]() {
        std::string text;
        int operands = 1 + static_cast<int>(random() % 5);
        for (int i = 0; i < operands; ++i) {
            if (i > 0)
                text += operators[random() % std::size(operators)];
            text += random_signs();
            text += random() % 3 == 0 ? numbers[random() % std::size(numbers)]
                                      : std::string(1, "ABC"[random() % 3]);
        }
        return text;
    };
    int planned = 0;
    for (int n = 0; n < 60000; ++n) {
        std::vector<Binding> bindings = {{"A", random_value()}, {"B", random_value()}, {"C", random_value()}};
        std::string expression = random_side();
        if (random() % 4 == 0)
            expression += relations[random() % 5] + random_side();
        planned += expect_plan_agrees(expression, bindings);
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_GT(planned, 45000); // terms of "&" and "|" after a sign run are declined
}

// The small shapes computed straight against the walk over the terms, on the same plan and
// the same values: the same outcome and the same value to the last bit, the sign of a zero
// included (a zero with a sign is stored in its written form, one without waits unwritten).
// The values are taken as doubles: zeros of both signs, whole numbers about the 11 digits the
// number text writes in full and about the 32 bits of "&" and "|", halves, and magnitudes up to
// and beyond the number range.
TEST(ExpressionPlanTest, ShapesGiveWhatTheWalkGives)
{
    std::mt19937_64 random(20270101);
    const char* const operators[] = {"+", "-", "*", "/", "&", "|"};
    const char* const relations[] = {"<=", ">=", "=", "<", ">"};
    const char* const numbers[] = {"2", "0", "0.5", "3", "1E+30", "1E-30", "99999999999", "2147483647"};
    auto random_value = [&random]() -> Real {
        const Real edges[] = {0.0,          -0.0,          1.0,          -1.0,          0.5,
                              -2.5,         99999999999.0, 1e11,         -1e11,         2147483647.0,
                              2147483648.0, -2147483648.0, 2147483648.5, -2147483649.0, 1e19,
                              1.7e38,       -1.7e38,       1e-39,        3e-39,         1.0 / 3.0};
        Real value = edges[random() % std::size(edges)];
        switch (random() % 3) {
        case 0:
            return value;
        case 1:
            return static_cast<Real>(static_cast<std::int64_t>(random() % 200001) - 100000);
        default:
            return std::ldexp(static_cast<Real>(random() >> 11) * 0x1p-53,
                              static_cast<int>(random() % 160) - 80);
        }
    };
    auto random_side = [&]() {
        std::string text;
        int operands = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < operands; ++i) {
            if (i > 0)
                text += operators[random() % std::size(operators)];
            if (random() % 4 == 0)
                text += random() & 1 ? "-" : "+";
            text += random() % 3 == 0 ? numbers[random() % std::size(numbers)]
                                      : std::string(1, "ABC"[random() % 3]);
        }
        return text;
    };
    int shaped = 0;
    for (int n = 0; n < 200000; ++n) {
        std::string expression = random_side();
        if (random() % 3 == 0)
            expression += relations[random() % 5] + random_side();
        ExpressionPlan plan;
        if (!MakeExpressionPlan(expression, plan))
            continue;
        for (int i = 0; i < plan.leaf_count; ++i)
            plan.values[static_cast<std::size_t>(i)] = random_value();
        shaped += plan.left_shape != SideShape::ByTerms;
        Real shaped_value = 12345.0;
        Real walked_value = 12345.0;
        const bool shaped_ran = RunExpressionPlan(plan, shaped_value);
        const bool walked = RunExpressionPlanByTerms(plan, walked_value);
        ASSERT_EQ(shaped_ran, walked) << expression;
        if (walked) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(shaped_value), std::bit_cast<std::uint64_t>(walked_value))
                << expression << ": " << std::hexfloat << shaped_value << " against " << walked_value;
        }
    }
    EXPECT_GT(shaped, 100000); // most of the expressions of one to three operands have a shape
}

} // namespace
} // namespace orvan
