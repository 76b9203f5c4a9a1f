#pragma once
// The command `orvan check`: checks BASIC sources for the dialect's traps and reports each
// as FILE:LINE:COLUMN: warning: TEXT (FILE:LINE: where no column is known) on standard output, the form
// editors jump to.

#include "translator/source_characters.h"
#include "trap_checker.h"
#include "warnings.h"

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

// The check of a source as read (its text in code page 437 and the characters read as "?"):
// every warning in line order, on one line the characters first, as they are read first; the
// texts quote the source in code page 437. A source of too many lines is refused unchecked.
// mark_dropped: the file began with a byte-order mark that reading dropped; observer is told
// each line as CheckSource tells it.
[[nodiscard]] CheckResult CheckReadSource(const std::string& source,
                                          const std::vector<MissingCharacter>& missing,
                                          bool mark_dropped = false, LineObserver* observer = nullptr);

// One warning as written: FILE:LINE:COLUMN: warning: TEXT, or FILE:LINE: warning: TEXT when the
// warning is about the whole line; with its line end.
[[nodiscard]] std::string FormatWarning(const std::string& path, const Warning& warning);

// What each warning means, with a short example: the body of `orvan check --help`.
[[nodiscard]] std::string_view CheckWarningsHelp();

} // namespace orvan::check
