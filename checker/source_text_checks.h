#pragma once
// The traps of a line's characters, found in the line as the source holds it: a byte-order
// mark ahead of the first line, a line that begins with a tab or another control character
// (no blank, so its first word is no statement), a quote that is never closed, and the
// separators inside quoted texts that the scanner spaces out. Each warning names its column.

#include "warnings.h"

#include "runtime/base/short_text.h"

#include <cstdint>
#include <string_view>

namespace orvan::check {

inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The warning about a byte-order mark ahead of the first line.
[[nodiscard]] Warning ByteOrderMarkWarning();

// Checks the source line line (numbered from 1) as read, before upper-casing. runs_statements
// says whether the line reaches the runtime as statements, whose quoted texts are spaced out.
void CheckSourceText(const ShortText& text, std::int32_t line, bool runs_statements, Warnings& warnings);

} // namespace orvan::check
