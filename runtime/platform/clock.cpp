/*
 * Supplies time through one table of three function pointers, which starts out holding the system
 * versions and which install_clock refills. The public calls go through that table, and delay is
 * built on them, so a substituted clock governs its waiting too.
 */
#include "clock.h"

#include "display.h"

#include <ctime>
#include <sys/time.h>

namespace orvan::platform {
namespace {

std::int64_t real_now_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void real_sleep_ms(int ms)
{
    if (ms <= 0)
        return;
    timespec wait{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    // A signal cuts nanosleep short and leaves the remainder in wait, so the loop sleeps on for
    // just that.
    while (nanosleep(&wait, &wait) != 0) {
    }
}

TimeOfDay real_time_of_day()
{
    timeval now{};
    gettimeofday(&now, nullptr);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_usec / 10000)};
}

constinit ClockSource clock_source{real_now_ms, real_sleep_ms, real_time_of_day};

} // namespace

std::int64_t now_ms()
{
    return clock_source.now_ms();
}
void sleep_ms(int ms)
{
    clock_source.sleep_ms(ms);
}
TimeOfDay time_of_day()
{
    return clock_source.time_of_day();
}

void delay(int ms)
{
    Display& shown = display();
    shown.present();
    if (!shown.needs_pump()) {
        sleep_ms(ms);
        return;
    }
    // The deadline is fixed first so that time spent pumping and presenting counts towards the
    // wait: 25 ms takes slices of at most 10, 10 and 5.
    std::int64_t end = now_ms() + ms;
    for (std::int64_t left = ms; left > 0; left = end - now_ms()) {
        sleep_ms(static_cast<int>(left < 10 ? left : 10));
        shown.pump_input();
        shown.present();
    }
}

void install_clock(ClockSource source)
{
    clock_source.now_ms = source.now_ms ? source.now_ms : real_now_ms;
    clock_source.sleep_ms = source.sleep_ms ? source.sleep_ms : real_sleep_ms;
    clock_source.time_of_day = source.time_of_day ? source.time_of_day : real_time_of_day;
}

} // namespace orvan::platform
