#pragma once
// The prepared lines of a compiled program's statement calls. A compiled program hands every
// statement line to the runtime as a literal, which stays at one address with one text for the
// whole run: while plans are on, the call site of a literal in the read-only part of the
// program keeps the link to its line's entry in the prepared-line cache (prepared_lines.h), as
// the runner keeps one for each statement, so the line is not looked up by its text again.
// Any other line (a text built at run time) is run by ExecuteCommand as it stands.

#include "../base/short_text.h"

namespace orvan {

// Call sites remembered at once; a site whose entry another site took is looked up by its
// text once and takes it back.
inline constexpr int LineSiteEntries = 256;

// The same as ExecuteCommand(line).
void ExecuteCommandAtSite(const ShortText& line);

// Forgets every site.
void ResetLineSites();

} // namespace orvan
