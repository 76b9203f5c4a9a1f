#pragma once
// The one form of every message that points into a BASIC source, the form editors jump to:
// "FILE:LINE: error: TEXT" (or warning), and "FILE: error: TEXT" for the source as a whole.
// The translator's messages name their line as "line N: TEXT"; that is turned into the form.

#include <string>
#include <string_view>

namespace orvan {

// severity is "error" or "warning"; message is "line N: TEXT" or TEXT. No line end.
[[nodiscard]] std::string SourceMessage(std::string_view file, std::string_view severity,
                                        std::string_view message);

} // namespace orvan
