#pragma once
// Time for the runtime: a millisecond clock, waiting, and the time of day. Tests replace the
// clock with a fake one so that nothing sleeps for real.

#include <cstdint>

namespace orvan::platform {

struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};

struct ClockSource {
    std::int64_t (*now_ms)() = nullptr;
    void (*sleep_ms)(int ms) = nullptr;
    TimeOfDay (*time_of_day)() = nullptr;
};

// Exported: the window module takes it from the program that loads it.
[[gnu::visibility("default")]] [[nodiscard]] std::int64_t now_ms();
void sleep_ms(int ms);
[[nodiscard]] TimeOfDay time_of_day();

// Waits the given milliseconds while the display goes on showing and reading input.
void delay(int ms);

// Replaces the clock (nullptr members keep the real ones); pass {} to restore it.
void install_clock(ClockSource source);

} // namespace orvan::platform
