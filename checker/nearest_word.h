#pragma once
// The word a misspelt one was most likely meant to be: the nearest of some candidates by
// edits (a character inserted, dropped, changed, or two neighbours swapped).

#include <cstddef>
#include <string_view>
#include <vector>

namespace orvan::check {

// The number of edits that turn a into b.
[[nodiscard]] std::size_t EditDistance(std::string_view a, std::string_view b);

// The first candidate nearest to word within most edits, other than word itself; empty when
// none is that near.
[[nodiscard]] std::string_view NearestWord(std::string_view word,
                                           const std::vector<std::string_view>& candidates, std::size_t most);

} // namespace orvan::check
