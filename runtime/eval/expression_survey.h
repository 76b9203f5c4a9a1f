#pragma once
// What an expression text holds, gathered in one pass, so that Evaluate skips the steps a
// text does not need: most texts are number texts and operators only.

#include "../base/short_text.h"

#include <cstdint>

namespace orvan {

namespace expression_feature {
inline constexpr std::uint16_t WordLetter = 1 << 0;    // a letter other than "E"
inline constexpr std::uint16_t Less = 1 << 1;          // "<"
inline constexpr std::uint16_t Equal = 1 << 2;         // "="
inline constexpr std::uint16_t Greater = 1 << 3;       // ">"
inline constexpr std::uint16_t PowerMark = 1 << 4;     // "^" or "!"
inline constexpr std::uint16_t ProductMark = 1 << 5;   // "*", "/", "&" or "|"
inline constexpr std::uint16_t Bracket = 1 << 6;       // "(" or ")"
inline constexpr std::uint16_t OtherChar = 1 << 7;     // anything no layer takes as it stands
inline constexpr std::uint16_t LooseExponent = 1 << 8; // an "E" no number text in front takes
inline constexpr std::uint16_t Relation = Less | Equal | Greater;
// Texts without these pass the function layer unchanged.
inline constexpr std::uint16_t NeedsFunctions = WordLetter | OtherChar | LooseExponent;
} // namespace expression_feature

struct ExpressionSurvey {
    std::uint16_t features = 0; // of expression_feature
    int balance = 0;            // "(" less ")"
};

// The survey of a prepared text (no blanks, upper-case letters).
[[nodiscard]] ExpressionSurvey SurveyExpression(const ShortText& text);

// Evaluate's preparation and the survey of its result in one pass: text becomes the
// expression as CheckBrackets normalises it (every blank dropped, the letters a to z
// upper-cased, "0" when nothing is left) and the survey is that text's. Unlike
// CheckBrackets it reports nothing: the caller tells an unbalanced text by the balance. text
// may be the expression itself.
[[nodiscard]] ExpressionSurvey PrepareAndSurvey(const ShortText& expression, ShortText& text);

} // namespace orvan
