#pragma once
// The choice of the display back end at start-up: from the request, ORVAN_DISPLAY, or what
// the machine offers.

#include "display.h"

#include <string_view>

namespace orvan::platform {

struct DisplayRequest {
    DisplayKind kind = DisplayKind::Automatic;
};

// Parses "window", "terminal", "stream" (any case) into a kind; Automatic for anything else.
[[nodiscard]] bool parse_display_kind(std::string_view text, DisplayKind& kind);

// Chooses and starts the back end: the requested one, else ORVAN_DISPLAY, else a window when
// a display is available, the terminal when standard output is one, the stream otherwise. A
// back end that refuses (or is not built) falls back to the next; an explicit request that
// cannot be met says so on standard error.
void select_display(DisplayRequest request);

} // namespace orvan::platform
