/*
 * Moves batches of warnings onto one list and sorts it by line when it is taken.
 */
#include "warnings.h"

#include <algorithm>
#include <iterator>

namespace orvan::check {

void Warnings::add(std::vector<Warning> more)
{
    m_warnings.insert(m_warnings.end(), std::make_move_iterator(more.begin()),
                      std::make_move_iterator(more.end()));
}

std::vector<Warning> Warnings::take_ordered()
{
    // Stable, because the comparison treats warnings of the same line as equal.
    std::stable_sort(m_warnings.begin(), m_warnings.end(),
                     [](const Warning& a, const Warning& b) { return a.line < b.line; });
    return std::move(m_warnings);
}

} // namespace orvan::check
