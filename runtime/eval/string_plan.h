#pragma once
// A string expression read once into a plan that gives its value again and again from the
// values of its names, without the text. The shapes: an operand alone, CONCAT$(a, b),
// LEFT$(a, n), RIGHT$(a, n) and MID$(a, n, m), where an operand is a string name (letters,
// digits and "_" ending in its one "$") or a double-quoted literal that holds none of
// `" , ( ) $`, and n, m are whole numbers of at most five digits with an optional "-" in
// front. Every other shape is declined and stays with the text.
//
// The value is the one EvaluateString gives the text in which every name is replaced by its
// value between double quotes, provided the caller has made sure of what that takes: the
// substitution puts each value where its name stands and changes nothing else, the values
// hold none of `" , ( ) $` (so the quotes pair as written, the first ")" and "," of the text
// are the ones of the shape, and no function name but the shape's occurs) and the text stays
// within 255 characters (so nothing is cut).
// Held to EvaluateString by StringPlanTest.* in tests/unit/string_plan_test.cpp

#include "../base/short_text.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace orvan {

enum class StringShape : std::uint8_t { Operand, Concat, Left, Right, Mid };

struct StringOperand {
    bool is_name = false;
    int at = 0;            // where the name or the literal's first quote stands in the expression
    std::string_view text; // the name, or the literal's characters between its quotes
};

struct StringPlan {
    StringShape shape = StringShape::Operand;
    std::array<StringOperand, 2> operands{};
    int operand_count = 0;
    // LEFT$ and RIGHT$: the count; MID$: the start and the count, each as the string
    // functions take their numbers (rounded, then the low 16 bits as a signed number).
    int first_number = 0;
    int second_number = 0;
};

// Reads the expression (a prepared text, blanks outside quotes removed: as LET joins its
// words) into plan; false when its shape is not one of the above. The names and literals of
// the plan are views into expression, which must outlive the plan's use of them.
[[nodiscard]] bool MakeStringPlan(std::string_view expression, StringPlan& plan);

// The value from the texts of the plan's operands (a name's value, a literal's characters).
// result may be the text first views into, never the one second views into: first is copied
// first, and every copy moves as memmove does.
void RunStringPlan(const StringPlan& plan, std::string_view first, std::string_view second,
                   ShortText& result);

} // namespace orvan
