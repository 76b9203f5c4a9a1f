#pragma once
// The PC speaker: a tone on, the tone off. The current display back end makes the sound (the
// window plays it, the terminal rings its bell, the stream stays silent).

namespace orvan::platform {

void sound(unsigned frequency);
void no_sound();

} // namespace orvan::platform
