// How soon a tone starts in the window: starts the window back end, then 20 times turns a
// tone on, waits until the audio thread has written its first block, and turns it off. Prints
// the time from the tone's start to that block; the device plays a block after it is
// written, which adds one block (256 samples, 5.8 ms at 44.1 kHz) and the sound server's own
// delay.
//
// Usage: tone_latency   (needs a desktop, for example Xvfb, and an audio device; the SDL
// driver can be chosen with SDL_AUDIODRIVER, for example dummy)

#include "runtime/platform/clock.h"
#include "runtime/platform/display.h"
#include "runtime/platform/window_display.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc > 1) {
        std::puts("Usage: tone_latency\nMeasures how soon a tone reaches the window's audio device.");
        return std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
    }
    using namespace orvan::platform;
    std::string reason;
    Display* window = open_window_display(reason);
    if (!window) {
        std::fprintf(stderr, "tone_latency: no window: %s\n", reason.c_str());
        return 1;
    }
    std::vector<double> starts;
    for (int i = 0; i < 20; ++i) {
        window->tone(440 + static_cast<unsigned>(i) * 10);
        for (int waited = 0; waited < 500 && window_tone_start_ms() < 0; ++waited)
            sleep_ms(1);
        starts.push_back(window_tone_start_ms());
        window->tone_off();
        sleep_ms(30);
    }
    window->shutdown();
    std::sort(starts.begin(), starts.end());
    std::printf("tone to first audio block: median %.1f ms, worst %.1f ms (of %zu)\n",
                starts[starts.size() / 2], starts.back(), starts.size());
    return 0;
}
