#pragma once
// The change of the bracket balance per character: "(" opens, ")" closes, every other
// character leaves it. Shared by the bracket check of the error window and the evaluator's
// survey of a text, which must count alike.

#include <array>

namespace orvan {

constexpr std::array<signed char, 256> make_bracket_balance_table()
{
    std::array<signed char, 256> table{};
    table['('] = 1;
    table[')'] = -1;
    return table;
}
inline constexpr std::array<signed char, 256> BracketBalance = make_bracket_balance_table();

} // namespace orvan
