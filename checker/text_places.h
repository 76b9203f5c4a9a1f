#pragma once
// Where a place in a statement text stands: inside a quoted text or not, the quoted text
// around it, and the word of name characters around it. The checker's messages name them.

#include <cstddef>
#include <string>
#include <string_view>

namespace orvan::check {

// The characters of a name as the checker reads names: letters, digits, $, _ and the point.
[[nodiscard]] bool is_name_char(char c);

// True when an odd number of quotes stands before position at.
[[nodiscard]] bool inside_quotes(std::string_view text, std::size_t at);

// The quoted stretch around position at (which lies inside quotes), with its quotes.
[[nodiscard]] std::string quoted_around(std::string_view text, std::size_t at);

// The run of name characters around [at, at + length).
[[nodiscard]] std::string word_around(std::string_view text, std::size_t at, std::size_t length);

} // namespace orvan::check
