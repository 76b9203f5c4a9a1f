#pragma once
// A numeric expression read once into a plan that is evaluated again and again from the values
// of its names, without the text: a sum of products of names and number texts, with "+",
// "-", "*", "/", "&", "|", runs of signs in front of operands and at most one comparison
// ("<=", ">=", "=", "<", ">") between two such sums. Every other shape is declined and stays
// with the text.
//
// The value is the one Evaluate gives the text in which every name is replaced by the text of
// its value (a stored number form or a plain decimal integer): each product and quotient
// written back as number text before it is used again (9 decimals, at most 11 significant
// digits), the sum taken left to right without rounding, each held to the number range; a
// comparison gives 1 or 0. Signs only change the sign of what they stand before, and the number
// text rounds the magnitude, so the plan computes with signed values where the text moves its
// signs about. "&" and "|" round both operands to 32-bit integers and give the sign run after
// them to the left one, so a term holding them is taken only when its first operand has no
// sign run of its own (the left operand is then what the term layer takes from its
// accumulated text, sign and all). A step that would end the program (division by zero,
// overflow, an operand of "&" or "|" beyond 32 bits) makes the plan give no value, so that the
// caller takes the text, which reports it.
//
// An operand may also be LEN(NAME$) of a string name (letters, digits and "_" ending in its
// one "$"): a leaf whose value the caller sets to the length of the name's value, after making
// sure that the text path counts exactly that (the value holds no quote, bracket or blank,
// and nothing the evaluator's word steps rewrite before LEN).
//
// Two lengths the text path cuts at 255 characters are bounded when the plan is made, so that
// no cut can happen: the text after substitution (with every value at most
// MaxPlanValueLength characters; the caller adds the lengths of LEN's values) and the accumulated text of
// signed numbers that the term layer builds for each side. Held to Evaluate by ExpressionPlanTest.* in
// tests/unit/expression_plan_test.cpp

#include "../base/numbers.h"
#include "../base/short_text.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace orvan {

inline constexpr int MaxPlanLeaves = 8;   // different names in one expression
inline constexpr int MaxPlanFactors = 32; // operands in one expression
// The longest value text a name may hold when the plan is used: the stored number form.
inline constexpr int MaxPlanValueLength = 17;

enum class PlanRelation : std::uint8_t { None, LessOrEqual, GreaterOrEqual, Equal, Less, Greater };

struct PlanOperand {
    char op;            // "*" or "/" before it; 0 for the first operand of a term
    bool negative;      // an odd number of "-" in the signs in front of it (after the sum's sign)
    std::uint8_t value; // its entry in the plan's values
};

struct PlanTerm {
    bool subtract;      // "-" is the sum's sign in front of it (never for a side's first term)
    std::uint8_t first; // its first operand
    std::uint8_t count; // operands, at least one
};

// How a side of the comparison (or the whole expression) is computed: by the walk over its
// terms, or straight for one of the small shapes most expressions have, with the walk's steps
// in the walk's order. "op" is any of "*", "/", "&" and "|".
enum class SideShape : std::uint8_t {
    ByTerms,
    Operand,        // a
    Product,        // a op b
    Sum,            // a + b, a - b
    SumWithProduct, // a + b op c, a - b op c
};

struct ExpressionPlan {
    // The names, as they stand in the expression; each is one operand text wherever it occurs.
    std::array<std::string_view, MaxPlanLeaves> leaves{};
    int leaf_count = 0;
    std::array<bool, MaxPlanLeaves> lengths{};             // the leaf is LEN of a string name
    std::array<std::uint8_t, MaxPlanLeaves> occurrences{}; // of each leaf in the expression
    // The length of the text after substitution with every number's value at
    // MaxPlanValueLength characters and every LEN's value empty.
    int substituted_length = 0;
    // The values of the names (values[i] of leaves[i], set by the caller before each run, as
    // TextToNumber reads its value text), then those of the expression's number texts.
    std::array<Real, MaxPlanLeaves + MaxPlanFactors> values{};
    int value_count = 0;
    std::array<PlanOperand, MaxPlanFactors> operands{};
    std::array<PlanTerm, MaxPlanFactors> terms{};
    int term_count = 0;
    int right_side = 0; // the first term of the right side of the comparison
    PlanRelation relation = PlanRelation::None;
    SideShape left_shape = SideShape::ByTerms; // of the whole expression without a comparison
    SideShape right_shape = SideShape::ByTerms;
};

// Reads the expression (a prepared text, blanks outside quotes removed: as LET joins its
// words) into plan; false when its shape is not one of the above. The names of the plan are
// views into expression, which must outlive the plan's use of them.
[[nodiscard]] bool MakeExpressionPlan(std::string_view expression, ExpressionPlan& plan);

// The value of the expression from the plan's values; false when a step would end the
// program.
[[nodiscard]] bool RunExpressionPlan(const ExpressionPlan& plan, Real& value);

// The same with every side taken by the walk over its terms, whatever its shape: the
// reference the shapes are held to (ExpressionPlanTest.ShapesGiveWhatTheWalkGives).
[[nodiscard]] bool RunExpressionPlanByTerms(const ExpressionPlan& plan, Real& value);

// Whether c is a character of a name in a plan: names begin with a letter and go on with
// letters, digits and "_".
[[nodiscard]] constexpr bool IsPlanNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether c can stand in a value text that a plan takes: the stored number form and plain
// decimal integers.
[[nodiscard]] constexpr bool IsValueChar(char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == 'E' || c == '+' || c == '-' || c == ' ';
}

} // namespace orvan
