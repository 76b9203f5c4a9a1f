#pragma once
// A numeric expression plan (expression_plan.h) bound to the store: its names taken to their
// slots, and the rules under which its value is the one the text path gives the expression
// after substitution. Numeric LET (assignment_plan.h) and IF's condition (condition_plan.h)
// hold their expressions this way:
//
// - Every stored name can occur in the text at no step of the substitution but where the
//   expression names it: it holds a character that neither the expression nor a value text
//   holds, or it is made of name characters (and "$"), holds one that no number text holds,
//   and occurs neither in the word LEN of the expression nor in a younger name of it (an
//   older one is replaced before it is searched for). Then the substitution puts each value
//   where its name stands and changes nothing else.
// - Every value of a number name is a stored number form or a plain decimal integer of at
//   most 15 digits, read as the evaluator reads it; a number whose text is not written yet
//   (variable_store.h) is taken as it is, since its text reads back as that very number.
// - Every value of a string name under LEN holds no character of a stored name, no quote,
//   bracket, blank or comparison, and none of the words ERROR, RANDOM and ASC in any case:
//   the evaluator then counts its characters, and nothing else of it reaches the text. What
//   the store knows of the value's characters (variable_store.h: ValueCharSets) settles most
//   runs without a look at the value.
// - The text after substitution stays within 255 characters.
// - No step would end the program: a division by zero or an overflow takes the text path.
//
// The caller keeps the store epoch: names are only ever added to a store, so each added name
// is checked once, as every name was when the expression was bound.
// Held to the text path by AssignmentPlanTest.* and ConditionPlanTest.*

#include "../base/char_set.h"
#include "../base/numbers.h"
#include "../base/short_text.h"
#include "../eval/expression_plan.h"
#include "../eval/number_text.h"

#include <array>
#include <cstdint>

namespace orvan {

struct BoundExpression {
    ShortText expression{ShortText::StaticInit{}}; // the plan's names are views into it
    ExpressionPlan plan{};
    std::array<std::int16_t, MaxPlanLeaves> leaf_slots{};
    std::array<bool, 256> in_expression{}; // the characters of the text after substitution
    CharSet barred{};                      // the characters values under LEN may not hold
    CharSet suspect{};                     // those and a letter of each rewritten word, in both cases
    bool has_lengths = false;
    int checked_up_to = -1; // the names of slots up to here were checked
};

enum class Binding : std::uint8_t { Bound, Declined, Never };

// Reads the expression into bound and takes its names to their slots: Never when its shape
// allows no plan, Declined when the store's names allow none now.
[[nodiscard]] Binding BindExpression(BoundExpression& bound, const ShortText& expression);

// Checks the names of the slots added since the last check; false when one is not harmless.
[[nodiscard]] bool CheckAddedNames(BoundExpression& bound);

// The value of the expression from the values of its names now; false when a value is not
// one the plan takes or a step would end the program.
[[nodiscard]] bool ComputeBoundExpression(BoundExpression& bound, Real& value);

} // namespace orvan
