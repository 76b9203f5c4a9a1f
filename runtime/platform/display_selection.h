#pragma once
// The choice of the display back end at start-up: from the request, ORVAN_DISPLAY, or what
// the machine offers.

#include "display.h"

#include <span>
#include <string>
#include <string_view>

namespace orvan::platform {

struct DisplayRequest {
    DisplayKind kind = DisplayKind::Automatic;
};

// The back ends' names, in the order the automatic choice tries them: "window", "terminal",
// "stream".
[[nodiscard]] std::span<const std::string_view> display_kind_names();
// The names as a list for a message: separated by ", ", the last by before_last.
[[nodiscard]] std::string display_kind_name_list(std::string_view before_last);

// Parses a back end's name (any case) into its kind; false, the kind unchanged, for anything
// else.
[[nodiscard]] bool parse_display_kind(std::string_view text, DisplayKind& kind);

// Chooses and starts the back end: the requested one, else ORVAN_DISPLAY, else a window when
// a display is available, the terminal when standard output is one, the stream otherwise. A
// back end that refuses (or is not built) falls back to the next; an explicit request that
// cannot be met says so on standard error.
void select_display(DisplayRequest request);

} // namespace orvan::platform
