#include "display.h"

#include "console.h"
#include "screen_memory.h"
#include "stream_display.h"

namespace orvan::platform {
namespace {

Display* current = nullptr;

} // namespace

bool Display::wait_input(int)
{
    return false;
}

void Display::capture_screen()
{
    for (int offset = 0; offset < ScreenBytes; offset += 2) {
        TextScreen[static_cast<std::size_t>(offset)] = ' ';
        TextScreen[static_cast<std::size_t>(offset + 1)] = 0x07;
    }
    Console.cursor_x = 1;
    Console.cursor_y = 1;
}

Display& display()
{
    return current ? *current : standard_stream_display();
}

void install_display(Display* replacement)
{
    if (current && current != replacement)
        current->shutdown();
    current = replacement;
}

} // namespace orvan::platform
