// The evaluator's one-pass preparation and survey against the bracket check followed by the
// survey of its result.

#include "runtime/base/error_state.h"
#include "runtime/console/error_window.h"
#include "runtime/eval/expression_check.h"
#include "runtime/eval/expression_survey.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace orvan {
namespace {

using namespace expression_feature;

class ExpressionSurveyTest : public ::testing::Test {
  protected:
    void SetUp() override { ErrorWindowOn = false; } // the bracket check must not wait for a key
};

TEST_F(ExpressionSurveyTest, SurveysTheTextAsItStandsOnceBlanksAreGone)
{
    struct Case {
        std::string_view expression;
        std::string_view prepared;
        std::uint16_t features;
        int balance;
    };
    const Case cases[] = {
        {" 2.0000000000E+05+1234*2", "2.0000000000E+05+1234*2", ProductMark, 0},
        {"2 E5", "2E5", 0, 0},          // the blank goes before the "E" is judged
        {"e5", "E5", LooseExponent, 0}, // upper-cased first
        {"x+1", "X+1", WordLetter, 0},
        {"(1<=2", "(1<=2", Bracket | Less | Equal, 1},
        {"a)>(", "A)>(", WordLetter | Bracket | Greater, 0},
        {"2^3!", "2^3!", PowerMark, 0},
        {"\"a b\"", "\"AB\"", OtherChar | WordLetter, 0}, // blanks between quotes go too
        {"   ", "0", 0, 0},
        {"", "0", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expression));
        ShortText text;
        ExpressionSurvey found = PrepareAndSurvey(ShortText(c.expression), text);
        EXPECT_EQ(text.view(), c.prepared);
        EXPECT_EQ(found.features, c.features);
        EXPECT_EQ(found.balance, c.balance);
    }
}

// The alphabet weighs what the survey tells apart: blanks, the two cases of "E" after number
// characters or not, brackets, relations, quotes and a character beyond ASCII.
std::string random_expression(std::mt19937& random)
{
    static constexpr std::string_view alphabet = "  eEeE0.9xX+-*/&|^!<=>(())\"$,a\xe9";
    std::uniform_int_distribution<int> length_of(0, 24);
    std::uniform_int_distribution<int> long_text(0, 9);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    int length = long_text(random) == 0 ? 240 + length_of(random) / 2 : length_of(random);
    std::string text;
    for (int i = 0; i < length; ++i)
        text.push_back(alphabet[pick(random)]);
    return text;
}

TEST_F(ExpressionSurveyTest, AgreesWithTheBracketCheckAndTheSurveyOnRandomTexts)
{
    std::mt19937 random(20261231);
    for (int i = 0; i < 300000; ++i) {
        const ShortText expression(random_expression(random));
        ShortText text;
        ExpressionSurvey found = PrepareAndSurvey(expression, text);
        ShortText in_place = expression;
        ExpressionSurvey found_in_place = PrepareAndSurvey(in_place, in_place);

        ShortText checked = expression;
        bool balanced = CheckBrackets(checked);
        ASSERT_EQ(found.balance == 0, balanced) << expression.view();
        ASSERT_EQ(found_in_place.balance, found.balance) << expression.view();
        if (!balanced)
            continue;
        ExpressionSurvey reference = SurveyExpression(checked);
        ASSERT_EQ(text.view(), checked.view()) << expression.view();
        ASSERT_EQ(in_place.view(), checked.view()) << expression.view();
        ASSERT_EQ(found.features, reference.features) << expression.view();
        ASSERT_EQ(found_in_place.features, reference.features) << expression.view();
    }
}

} // namespace
} // namespace orvan
