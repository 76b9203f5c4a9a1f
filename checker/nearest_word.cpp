/*
 * Finds the candidate that is closest to a mistyped word by counting edits. NearestWord filters
 * the candidates by length and calls EditDistance for the rest.
 */
#include "nearest_word.h"

#include <algorithm>

namespace orvan::check {

// Fills the classic table row by row, where a cell holds the cost of turning the first i
// characters of a into the first j of b. PRNT to PRINT costs 1, an insertion.
std::size_t EditDistance(std::string_view a, std::string_view b)
{
    // Three rows of the table: the one before the previous is needed for a swap.
    std::vector<std::size_t> before(b.size() + 1);
    std::vector<std::size_t> previous(b.size() + 1);
    std::vector<std::size_t> row(b.size() + 1);
    // Row zero: building j characters out of nothing takes j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t changed = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, changed});
            // Two neighbours swapped cost one edit on top of the cell two rows up and two columns
            // back. PRITN to PRINT matches PRI there at cost 0 and ends at 1 instead of 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        // Rotates the rows without copying; the oldest becomes scratch space and is overwritten in
        // the next round.
        std::swap(before, previous);
        std::swap(previous, row);
    }
    // The finished row was just swapped into previous. For an empty a this is still row zero,
    // which gives the length of b.
    return previous[b.size()];
}

std::string_view NearestWord(std::string_view word, const std::vector<std::string_view>& candidates,
                             std::size_t most)
{
    std::string_view nearest;
    // Starting one above the limit makes a single strict comparison enforce the limit and keep the
    // earlier candidate on a tie.
    std::size_t best = most + 1;
    for (std::string_view candidate : candidates) {
        if (candidate == word)
            continue;
        // Lengths further apart than the limit need more edits than it allows.
        std::size_t apart =
            candidate.size() > word.size() ? candidate.size() - word.size() : word.size() - candidate.size();
        if (apart > most)
            continue;
        if (std::size_t distance = EditDistance(word, candidate); distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

} // namespace orvan::check
