/*
 * Forwards both calls to whatever display() returns, keeping no state.
 */
#include "speaker.h"

#include "display.h"

namespace orvan::platform {

void sound(unsigned frequency)
{
    display().tone(frequency);
}

void no_sound()
{
    display().tone_off();
}

} // namespace orvan::platform
