/*
 * Holds the text screen's bytes and scrolls them.
 */
#include "screen_memory.h"

#include <cstring>

namespace orvan::platform {

constinit std::array<std::uint8_t, ScreenBytes> TextScreen{};

void scroll_memory_up_keep_last_row()
{
    // Source and destination overlap, so memmove is required.
    std::memmove(TextScreen.data(), TextScreen.data() + RowBytes, ScreenBytes - RowBytes);
}

} // namespace orvan::platform
