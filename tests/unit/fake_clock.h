#pragma once
// A clock for tests: waiting only advances a counter, so nothing sleeps for real. An optional
// hook sees every wait. A runaway wait (a key sequence without its final Enter) gives up
// after a simulated hour by pushing Enter, and says so.

#include "runtime/platform/clock.h"
#include "runtime/platform/keyboard.h"
#include "runtime/platform/pc_keys.h"
#include "runtime_fixture.h"

#include <cstdint>
#include <functional>

namespace orvan::testing {

struct FakeClock {
    static inline std::int64_t now = 0;
    static inline std::int64_t waited = 0;
    static inline bool ran_away = false;
    static inline std::function<void(int)> on_sleep;

    static void install()
    {
        now = 0;
        waited = 0;
        ran_away = false;
        on_sleep = nullptr;
        platform::install_clock({[] { return now; }, sleep, nullptr});
    }
    static void uninstall()
    {
        on_sleep = nullptr;
        platform::install_clock({});
    }

  private:
    static void sleep(int ms)
    {
        if (on_sleep)
            on_sleep(ms);
        now += ms;
        waited += ms;
        if (waited > 3'600'000 && !ran_away) {
            ran_away = true;
            platform::push_key(platform::KeyEnter);
        }
    }
};

// A clean runtime on the fake clock; a test whose keys never ended the editor's line fails.
class FakeClockRuntimeTest : public RuntimeTest {
  protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        FakeClock::install();
    }
    void TearDown() override
    {
        EXPECT_FALSE(FakeClock::ran_away) << "the editor never saw its Enter";
        FakeClock::uninstall();
        RuntimeTest::TearDown();
    }
};

} // namespace orvan::testing
