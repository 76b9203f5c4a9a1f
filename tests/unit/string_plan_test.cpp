// The plan of a string expression against EvaluateString on the text with the values put in
// place of the names between double quotes, as the substitution puts them: the same text for
// every shape the plan takes, and no plan for the shapes it declines.

#include "runtime/eval/string_expression.h"
#include "runtime/eval/string_plan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace orvan {
namespace {

// The expression with the names A$ and B$ replaced by their values in quotes.
std::string substituted(std::string text, const std::string& a, const std::string& b)
{
    // The search resumes at the opening quote just put in, so a value holding its own name would
    // be replaced forever, and a B$ inside the value of A$ would be replaced in the second pass.
    // Values of lower-case letters rule out both. With xy and an empty text, CONCAT$(A$,B$)
    // becomes CONCAT$("xy","").
    for (const auto& [name, value] : {std::pair{std::string("A$"), a}, std::pair{std::string("B$"), b}})
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
            text.replace(at, name.size(), "\"" + value + "\"");
    return text;
}

std::string planned(const StringPlan& plan, const std::string& a, const std::string& b)
{
    // The views look into the plan, a or b, which all outlive the run. A name other than A$ reads
    // as b, so the expressions may use just these two names.
    auto text_of = [&](const StringOperand& operand) -> std::string_view {
        if (!operand.is_name)
            return operand.text;
        return operand.text == "A$" ? std::string_view(a) : std::string_view(b);
    };
    ShortText result;
    RunStringPlan(plan, text_of(plan.operands[0]), plan.operand_count > 1 ? text_of(plan.operands[1]) : "",
                  result);
    return std::string(result.view());
}

TEST(StringPlanTest, GivesWhatEvaluateStringGives)
{
    const std::vector<std::string> expressions = {
        "A$",
        "\"lit eral\"",
        "\"\"",
        "CONCAT$(A$,B$)",
        "CONCAT$(\"x\",A$)",
        "CONCAT$(A$,A$)",
        "CONCAT$(\"\",\"\")",
        "LEFT$(A$,3)",
        "LEFT$(A$,0)",
        "LEFT$(A$,-4)",
        "LEFT$(\"abc\",2)",
        "RIGHT$(A$,2)",
        "RIGHT$(A$,0)",
        "RIGHT$(A$,99999)",
        "RIGHT$(A$,-1)",
        "MID$(A$,2,3)",
        "MID$(A$,0,2)",
        "MID$(A$,-7,2)",
        "MID$(A$,9,1)",
        "MID$(A$,3,-1)",
        "MID$(A$,1,65537)",
        "MID$(\"abcdef\",6,5)",
    };
    // The fixed seed repeats the same values on each run. Lengths from 0 to 12 bring in empty
    // texts and texts shorter than the counts ask for: MID$(A$,9,1) starts beyond the end of a
    // value of eight letters.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<int> letter('a', 'z');
    for (const std::string& expression : expressions) {
        StringPlan plan;
        // One plan, made from the expression alone, serves all 50 rounds, so it must not depend on
        // the values.
        ASSERT_TRUE(MakeStringPlan(expression, plan)) << expression;
        for (int round = 0; round < 50; ++round) {
            std::string a(static_cast<std::size_t>(length(random)), ' ');
            std::string b(static_cast<std::size_t>(length(random)), ' ');
            for (char& c : a)
                c = static_cast<char>(letter(random));
            for (char& c : b)
                c = static_cast<char>(letter(random));
            std::string text = substituted(expression, a, b);
            EXPECT_EQ(planned(plan, a, b), std::string(EvaluateString(ShortText(text)).view()))
                << expression << " with " << a << ", " << b;
        }
    }
}

TEST(StringPlanTest, DeclinesOtherShapes)
{
    // Counts must be plain numbers: N, 1+1, --1 and the six digits of 123456 are declined, while
    // -4 and 99999 in the test above are taken. A quoted text holding $, a comma or a parenthesis
    // is declined too, although one with a blank is not.
    const std::vector<std::string> expressions = {
        "",
        "A",
        "A$B",
        "\"open",
        "\"a$\"",
        "\"a,b\"",
        "\"a)\"",
        "\"(\"",
        "UCASE$(A$)",
        "LCASE$(A$)",
        "CHR$(65)",
        "CONCAT$(A$)",
        "CONCAT$(A$,B$,C$)",
        "LEFT$(A$)",
        "LEFT$(A$,N)",
        "LEFT$(A$,1+1)",
        "LEFT$(A$,123456)",
        "LEFT$(A$,1))",
        "MID$(A$,1)",
        "MID$(A$,1,2,3)",
        "LEFT$(A$,1)X",
        "CONCAT$(A$,B$)+\"\"",
        "A$+B$",
        "LEFT$(A$,--1)",
        "MID$(A[1]$,1,1)",
        "1A$",
    };
    for (const std::string& expression : expressions) {
        StringPlan plan;
        EXPECT_FALSE(MakeStringPlan(expression, plan)) << expression;
    }
}

} // namespace
} // namespace orvan
