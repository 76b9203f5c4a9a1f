#pragma once
// The command `orvan check`: checks BASIC sources for the dialect's traps and reports each
// as FILE:LINE: warning: TEXT on standard output, the form editors jump to.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace orvan::check {

// Exit codes: clean, warned, and a source that could not be read or was too big.
inline constexpr int CheckClean = 0;
inline constexpr int CheckWarned = 1;
inline constexpr int CheckFailed = 2;

// Checks each source; warnings go to out, read failures to err.
[[nodiscard]] int RunCheck(const std::vector<std::string>& sources, std::FILE* out, std::FILE* err);

// What each warning means, with a short example: the body of `orvan check --help`.
[[nodiscard]] std::string_view CheckWarningsHelp();

} // namespace orvan::check
