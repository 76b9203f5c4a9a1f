#include "display.h"

#include "keyboard.h"
#include "stream_display.h"

namespace orvan::platform {
namespace {

Display* current = nullptr;

} // namespace

bool Display::wait_input(int)
{
    return false;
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
    forget_quiet_polls(); // the new display may pump where the old one did not
}

} // namespace orvan::platform
