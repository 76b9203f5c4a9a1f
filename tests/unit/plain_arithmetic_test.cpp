// The direct evaluation of plain arithmetic against the evaluator's layers: wherever it gives
// a value, the value must be the layers' to the last bit.

#include "runtime/eval/arithmetic_terms.h"
#include "runtime/eval/evaluate.h"
#include "runtime/eval/numeric_functions.h"
#include "runtime/eval/plain_arithmetic.h"
#include "runtime/eval/powers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace orvan {
namespace {

Real layers(const ShortText& text)
{
    return EvaluateTerms(ApplyPowers(ApplyFunctions(text)));
}

void expect_same_as_layers(std::string_view expression)
{
    ShortText text(expression);
    Real fast = 0.0;
    ASSERT_TRUE(EvaluatePlainArithmetic(text, fast)) << expression;
    Real reference = layers(text);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(reference))
        << expression << ": " << fast << " against " << reference;
}

TEST(PlainArithmeticTest, TakesTheCommonShapesWithTheLayersValue)
{
    const std::string_view cases[] = {
        // A numeric LET after substitution: a stored number, a FOR counter, a product.
        "1.2345678900E+09+1234*2",
        "-2.5000000000E+00-1",
        "1+2*3",
        "7/2",
        "1/3*3",   // the quotient is written with 9 decimals before the product
        "2/3+2/3", // each quotient rounded on its own
        "3-2*4",   // the "-" stays the sum's operator
        "3-2*-4",  // a negative product joins the signs in front of it
        "1+-+-2",
        "-5+3",
        "+5",
        "2*3*4",
        "99999999999*10", // past 11 digits: the product is rounded to 11 significant digits
        "123456.789*1000",
        "0.0000000004*1", // written as 0.000000000
        "0.0000000006*1",
        "1E-5*1",
        "1E+5*2",
        "12345678901.7*1",
        "1E30*1E7",
        "6&3",
        "6|3",
        "2.5&7", // operands rounded, halves away from zero
        "1-2.5|4",
        "1-3&-2", // the sign after the operator applies to the rounded left operand
        "2147483647.4|1",
        "1.2345678900E+05&1",
    };
    for (std::string_view expression : cases)
        expect_same_as_layers(expression);
}

TEST(PlainArithmeticTest, DeclinesWhatTheLayersTreatOtherwise)
{
    const std::string_view cases[] = {
        "",
        "2^3",     // powers
        "3!",      // factorials
        "(1+2)*3", // brackets
        "2*E",     // a letter that is no number
        "-2*3",    // the "-" goes with the 2 as its own sign
        "--2*3",   // likewise, after another sign
        "1+-2*3",  // likewise
        "-0.0000000004*1",
        "5E+-3*2", // the number text takes the "+", and the "-" goes with the 3
        "2*-3*4",  // the negative product takes its sign into the next product
        "5+",      // an operator without its number
        "*5",
        "5E*2", // number texts that read as 0, malformed or not
        "1.2.3+1",
        ".*2",
        "0*-1",
        "-2.9255839984E-E15",
        "1/0", // division by zero ends the program: the layers report it
        "1/0.000",
        "1E38*10", // overflow likewise
        "1E38+1E38",
        "2147483647.5&1", // rounding beyond 32 bits likewise
        "1&3E9",
    };
    for (std::string_view expression : cases) {
        Real value = 0.0;
        EXPECT_FALSE(EvaluatePlainArithmetic(ShortText(expression), value)) << expression;
    }
}

// The accumulated text of the layers is cut at 255 characters: products that write longer
// number texts than they replace can push it past, and those texts are declined.
TEST(PlainArithmeticTest, DeclinesWhereTheLayersWouldCutTheirAccumulatedText)
{
    std::string text = "1";
    while (text.size() + 4 <= 255)
        text += "+2*3"; // each product writes 6.000000000 for 3 characters
    Real value = 0.0;
    EXPECT_FALSE(EvaluatePlainArithmetic(ShortText(text), value));
    std::string short_text = "1";
    for (int i = 0; i < 10; ++i)
        short_text += "+2*3";
    expect_same_as_layers(short_text);
}

class Generator {
  public:
    explicit Generator(std::uint32_t seed) : m_random(seed) {}

    std::string expression()
    {
        std::string text = signs(pick(4) == 0 ? 2 : 0);
        int numbers = 1 + pick(8);
        text += number();
        for (int n = 1; n < numbers; ++n) {
            static constexpr std::string_view operators = "+-*/&|";
            text += operators[static_cast<std::size_t>(pick(6))];
            text += signs(pick(3) == 0 ? 2 : 0);
            text += number();
        }
        if (pick(20) == 0) // now and then a character of another shape
            text.insert(static_cast<std::size_t>(pick(static_cast<int>(text.size()) + 1)), 1,
                        "(^!E)A,"[pick(7)]);
        return text.substr(0, 255);
    }

  private:
    int pick(int count) { return static_cast<int>(m_random() % static_cast<std::uint32_t>(count)); }

    std::string signs(int most)
    {
        std::string text;
        for (int n = pick(most + 1); n > 0; --n)
            text += pick(2) ? '+' : '-';
        return text;
    }

    std::string digits(int count)
    {
        std::string text;
        for (int n = 0; n < count; ++n)
            text += static_cast<char>('0' + pick(10));
        return text;
    }

    std::string number()
    {
        switch (pick(9)) {
        case 0: // the stored number form, as substitution puts it in
            return digits(1) + "." + digits(10) + "E" + (pick(2) ? "+" : "-") +
                   digits(2).replace(0, 1, 1, static_cast<char>('0' + pick(3)));
        case 1: // a FOR counter
            return std::to_string(1 + pick(32767));
        case 2: // number text of 9 decimals
            return digits(1 + pick(6)) + "." + digits(9);
        case 3:
            return digits(1 + pick(13));
        case 4:
            return "0." + digits(1 + pick(12));
        case 5:
            return digits(1 + pick(3)) + "E" + (pick(2) ? "-" : "") + std::to_string(pick(40));
        case 6: // texts that read as 0
            return std::string(std::array<std::string_view, 5>{"1.2.3", ".", "5E", "0",
                                                               "1E99"}[static_cast<std::size_t>(pick(5))]);
        case 7:
            return "." + digits(1 + pick(4));
        default:
            return digits(1 + pick(2));
        }
    }

    std::mt19937 m_random;
};

// Random texts of the shape and next to it; where the direct evaluation gives a value, the
// layers must give the same bits. Where it declines, Evaluate uses the layers anyway.
TEST(PlainArithmeticTest, AgreesWithTheLayersOnRandomTexts)
{
    Generator generator(20261231);
    for (int n = 0; n < 300000; ++n) {
        std::string expression = generator.expression();
        ShortText text(expression);
        Real fast = 0.0;
        if (!EvaluatePlainArithmetic(text, fast))
            continue;
        Real reference = layers(text);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(reference))
            << expression << ": " << fast << " against " << reference;
    }
}

} // namespace
} // namespace orvan
