#include "evaluate.h"

#include "../base/error_reports.h"
#include "arithmetic_terms.h"
#include "expression_check.h"
#include "expression_survey.h"
#include "numeric_functions.h"
#include "plain_arithmetic.h"
#include "powers.h"
#include "random_generator.h"

#include <array>

namespace orvan {

namespace {

using namespace expression_feature;

Real evaluate_part(ShortText text, std::uint16_t whole_features);

// The 1-based position of the first c at or after from, or past the end of the text.
int find_from(const ShortText& text, char c, int from)
{
    int index = text.find(c, from - 1);
    return index < 0 ? text.length() + 1 : index + 1;
}

// The characters first to last (1-based, inclusive; last may lie past the end) replaced by
// the decimal text of value.
void replace_with_integer(ShortText& text, int first, int last, std::int64_t value)
{
    char digits[24];
    int count = WriteDecimal(value, digits);
    text.erase(first - 1, last - first + 1);
    text.insert(first - 1, std::string_view(digits, static_cast<std::size_t>(count)));
}

// RANDOM(n): a draw from 0 to n - 1. The argument runs from the first "(" after the word to
// the first ")" after that, so it cannot hold brackets of its own.
void replace_random(ShortText& text, std::uint16_t features)
{
    for (int found = text.find("RANDOM"); found >= 0; found = text.find("RANDOM")) {
        int p = found + 1;
        int open = find_from(text, '(', p + 6);
        int close = find_from(text, ')', open);
        ShortText argument = text.substr(open, close - open - 1);
        std::uint16_t range = LowUnsigned16(RoundToInt32(evaluate_part(argument, features)));
        std::int16_t draw = static_cast<std::int16_t>(DrawRandom(range));
        replace_with_integer(text, p, close, draw);
    }
}

// ASC("c"): the code of the first character between the quotes (34, the closing quote, for
// an empty text). Without a quote followed by a character the value is 0, and the call is
// replaced from "ASC" to the end of the text.
void replace_asc(ShortText& text)
{
    for (int found = text.find("ASC"); found >= 0; found = text.find("ASC")) {
        int p = found + 1;
        int open = find_from(text, '(', p + 3);
        int quote = find_from(text, '"', open);
        int code = quote + 1 <= text.length() ? static_cast<unsigned char>(text.at(quote + 1)) : 0;
        int close = find_from(text, ')', quote);
        replace_with_integer(text, p, close, code);
    }
}

// LEN("text"): the number of characters between the quotes. Without an opening quote the
// count is 0 and everything from "LEN" to the end is replaced; without a closing one the
// count runs to the end of the text.
void replace_len(ShortText& text)
{
    for (int found = text.find("LEN"); found >= 0; found = text.find("LEN")) {
        int p = found + 1;
        int open = find_from(text, '(', p + 3);
        int quote = find_from(text, '"', open);
        int count = 0;
        int close = text.length() + 1;
        if (quote <= text.length()) {
            int start = quote + 1;
            int end = find_from(text, '"', start);
            count = end - start;
            close = find_from(text, ')', end + 1);
        }
        replace_with_integer(text, p, close, count);
    }
}

// Every word replaced by its operator character, left to right; true when there was one.
// The operator is no letter, so a replacement never makes a new occurrence.
bool replace_word(ShortText& text, std::string_view word, char replacement)
{
    int from = 0;
    bool replaced = false;
    for (int found = text.find(word, from); found >= 0; found = text.find(word, from)) {
        text[found] = replacement;
        text.erase(found + 1, static_cast<int>(word.size()) - 1);
        from = found + 1;
        replaced = true;
    }
    return replaced;
}

// The operators in the order they are searched for; the first kind that occurs anywhere
// decides, at its first occurrence.
enum class Comparison { LessOrEqual, GreaterOrEqual, Equal, Less, Greater };

struct Split {
    int at;     // 0-based index of the operator
    int length; // of the operator
    Comparison kind;
};

bool find_relation(const ShortText& text, std::uint16_t features, Split& split)
{
    if ((features & (Less | Equal)) == (Less | Equal)) {
        if (int at = text.find("<="); at >= 0) {
            split = {at, 2, Comparison::LessOrEqual};
            return true;
        }
    }
    if ((features & (Greater | Equal)) == (Greater | Equal)) {
        if (int at = text.find(">="); at >= 0) {
            split = {at, 2, Comparison::GreaterOrEqual};
            return true;
        }
    }
    constexpr std::array<std::pair<char, Comparison>, 3> single{
        {{'=', Comparison::Equal}, {'<', Comparison::Less}, {'>', Comparison::Greater}}};
    for (auto [op, kind] : single) {
        if (int at = text.find(op); at >= 0) {
            split = {at, 1, kind};
            return true;
        }
    }
    return false;
}

bool holds(Comparison kind, Real left, Real right)
{
    switch (kind) {
    case Comparison::LessOrEqual:
        return left <= right;
    case Comparison::GreaterOrEqual:
        return left >= right;
    case Comparison::Equal:
        return left == right; // exact equality of the two numbers
    case Comparison::Less:
        return left < right;
    case Comparison::Greater:
        return left > right;
    }
    return false;
}

Real evaluate_prepared(ShortText& text, ExpressionSurvey found);

// A text cut out of a prepared one (a side of a comparison, the argument of RANDOM): it has
// no blanks and no lower-case letters, so the bracket check only has to count, and an empty
// text stands for 0. Its features are among those of the whole text, which serve it when
// they hold no bracket: the shortcuts below only skip steps for features a text lacks.
Real evaluate_part(ShortText text, std::uint16_t whole_features)
{
    if (text.empty())
        return 0.0;
    ExpressionSurvey found{whole_features, 0};
    if (whole_features & Bracket) {
        found = SurveyExpression(text);
        if (found.balance != 0) {
            ReportInErrorWindow("Missing brackets");
            return 0.0;
        }
    }
    return evaluate_prepared(text, found);
}

// Evaluate's steps after the bracket check, on a blank-free, upper-case, balanced text.
Real evaluate_prepared(ShortText& text, ExpressionSurvey found)
{
    if (found.features & WordLetter) {
        if (text.contains("ERROR"))
            return 0.0;
        bool rewritten = false;
        if (text.contains("RANDOM")) {
            replace_random(text, found.features);
            rewritten = true;
        }
        if (text.contains("ASC")) {
            replace_asc(text);
            rewritten = true;
        }
        if (text.contains("LEN")) {
            replace_len(text);
            rewritten = true;
        }
        bool logical = replace_word(text, "AND", '&');
        logical |= replace_word(text, "OR", '|');
        if (rewritten || logical) {
            found = SurveyExpression(text);
            // The replacements may unbalance the brackets; a text with a comparison is
            // checked side by side instead.
            if (rewritten && !(found.features & Relation) && found.balance != 0) {
                ReportInErrorWindow("Missing brackets");
                return 0.0;
            }
        }
    }

    if (found.features & Relation) {
        Split split{};
        if (find_relation(text, found.features, split)) {
            // The right side is evaluated first, then the left one.
            Real right = evaluate_part(text.substr(split.at + split.length), found.features);
            Real left = evaluate_part(text.left(split.at), found.features);
            return holds(split.kind, left, right) ? 1.0 : 0.0;
        }
    }

    // Products of number texts, without brackets, powers or functions: the layers would copy
    // the text through the function and power layers and write every product back as number
    // text before the sum; that is done directly on a list of terms, which declines every
    // text it does not take exactly as the layers do.
    if ((found.features & ProductMark) && !(found.features & (Bracket | PowerMark | NeedsFunctions))) {
        if (Real value; EvaluatePlainArithmetic(text, value))
            return value;
    }

    // Each layer runs only when the text holds something of its level: the function layer
    // copies a text of number texts and operators unchanged, the power layer one without "^"
    // and "!", and the term layer copies one of signed number texts alone into its sum.
    if (found.features & NeedsFunctions)
        text = ApplyFunctions(text);
    if (found.features & PowerMark) // the function layer writes no "^" or "!"
        text = ApplyPowers(text);
    if (!(found.features & (ProductMark | Bracket | PowerMark | NeedsFunctions)))
        return SumTerms(text);
    return EvaluateTerms(text);
}

} // namespace

Real Evaluate(const ShortText& expression)
{
    ShortText text;
    ExpressionSurvey found = PrepareAndSurvey(expression, text);
    if (found.balance != 0) {
        ReportInErrorWindow("Missing brackets");
        return 0.0;
    }
    return evaluate_prepared(text, found);
}

} // namespace orvan
