#include "expression_survey.h"

#include "bracket_balance.h"
#include "number_reading.h"

#include <array>

namespace orvan {

namespace {

using namespace expression_feature;

constexpr std::array<std::uint16_t, 256> make_feature_table()
{
    std::array<std::uint16_t, 256> table{};
    for (auto& entry : table)
        entry = OtherChar;
    for (int c = 'A'; c <= 'Z'; ++c)
        table[static_cast<std::size_t>(c)] = WordLetter;
    for (char c : NumberChars)
        table[static_cast<unsigned char>(c)] = 0;
    table['+'] = 0;
    table['-'] = 0;
    table['<'] = Less;
    table['='] = Equal;
    table['>'] = Greater;
    table['^'] = PowerMark;
    table['!'] = PowerMark;
    table['*'] = ProductMark;
    table['/'] = ProductMark;
    table['&'] = ProductMark;
    table['|'] = ProductMark;
    table['('] = Bracket;
    table[')'] = Bracket;
    return table;
}
constexpr std::array<std::uint16_t, 256> FeatureTable = make_feature_table();

constexpr char upper_letter(unsigned char c)
{
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
}

// An "E" belongs to the number text before it when it directly follows a digit, a point or
// another "E" (a number text runs over all of them).
constexpr bool is_loose_exponent(char c, const char* chars, int index)
{
    return c == 'E' && (index == 0 || !IsNumberChar(chars[index - 1]));
}

} // namespace

ExpressionSurvey SurveyExpression(const ShortText& text)
{
    ExpressionSurvey result;
    const int length = text.length();
    const char* chars = text.data();
    for (int index = 0; index < length; ++index) {
        char c = chars[index];
        result.features |= FeatureTable[static_cast<unsigned char>(c)];
        result.balance += BracketBalance[static_cast<unsigned char>(c)];
        if (is_loose_exponent(c, chars, index))
            result.features |= LooseExponent;
    }
    return result;
}

ExpressionSurvey PrepareAndSurvey(const ShortText& expression, ShortText& text)
{
    ExpressionSurvey result;
    const int length = expression.length();
    const char* in = expression.data();
    char* out = text.data();
    // Every character is written where the next kept one goes, and only a kept one advances
    // the output; writing at or before the reading position lets text be the expression.
    // Counted by callgrind, this form takes fewer instructions than a survey without branches
    // or a separate survey of the kept text.
    int kept = 0;
    for (int index = 0; index < length; ++index) {
        auto c = static_cast<unsigned char>(in[index]);
        char upper = upper_letter(c);
        out[kept] = upper;
        result.balance += BracketBalance[c];
        if (c != ' ') {
            result.features |= FeatureTable[static_cast<unsigned char>(upper)];
            if (is_loose_exponent(upper, out, kept))
                result.features |= LooseExponent;
            ++kept;
        }
    }
    if (kept == 0) {
        text.assign("0");
        return {};
    }
    text.set_length(kept);
    return result;
}

} // namespace orvan
