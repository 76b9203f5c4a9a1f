// The keyboard's poll held to its rule, poll by poll: a key in the queue is seen at once; with
// the queue empty, a display that needs pumping is counted a poll, and pumped when 64 polls
// have passed since the clock was last read (or it never was) and the clock shows another
// millisecond; a display that needs no pumping is neither counted nor pumped.

#include "runtime/platform/clock.h"
#include "runtime/platform/keyboard.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace orvan {
namespace {

constinit std::int64_t fake_now = 0;

std::int64_t fake_clock()
{
    return fake_now;
}

// Pumps push a key now and then, as a terminal's input would arrive.
class PumpedDisplay final : public platform::Display {
  public:
    [[nodiscard]] platform::DisplayKind kind() const override { return platform::DisplayKind::Stream; }
    [[nodiscard]] bool needs_pump() const override { return true; }
    void pump_input() override
    {
        ++pumps;
        if (pumps % 3 == 0)
            platform::push_key(static_cast<std::uint8_t>('a' + pumps % 26));
    }
    int pumps = 0;
};

// The rule, written out plainly: the polls counted since the last clock read and the last
// millisecond pumped, with the display's queue reduced to a count of keys.
struct PollRule {
    unsigned polls = 0;
    std::int64_t last_pump_ms = -1;
    int pumps = 0;
    int keys = 0;

    bool poll(bool needs_pump)
    {
        if (keys > 0)
            return true;
        if (needs_pump && !(++polls < 64 && last_pump_ms >= 0)) {
            polls = 0;
            if (fake_now != last_pump_ms) {
                last_pump_ms = fake_now;
                ++pumps;
                keys += pumps % 3 == 0 ? 1 : 0;
            }
        }
        return keys > 0;
    }
};

class KeyboardPollTest : public testing::RuntimeTest {
  protected:
    void TearDown() override
    {
        platform::install_clock({});
        RuntimeTest::TearDown();
    }
};

// Many polls with the clock standing still and moving at different speeds, keys arriving from
// the pumps and read at different moments, the display changed for a while now and then.
TEST_F(KeyboardPollTest, EveryPollFindsAndPumpsAsTheRuleSays)
{
    PumpedDisplay pumped;
    fake_now = 5;
    platform::install_clock({fake_clock, nullptr, nullptr});
    platform::install_display(&pumped);
    platform::clear_keys();
    PollRule rule;
    std::string seen;
    std::string expected;
    for (int i = 0; i < 6000; ++i) {
        // The clock moves every 3rd poll at first, then every 50th, then stands still for long.
        const int step = i < 2000 ? 3 : i < 4000 ? 50 : 700;
        if (i % step == 0)
            ++fake_now;
        const bool plain = i % 500 >= 480; // another display that needs no pumping
        if (i % 500 == 480)
            platform::install_display(&display);
        if (i % 500 == 0)
            platform::install_display(&pumped);

        const bool waiting = platform::key_waiting();
        const bool ruled = rule.poll(!plain);
        seen += waiting ? 'k' : '.';
        expected += ruled ? 'k' : '.';
        if (waiting && i % 7 == 0) {
            (void)platform::read_key();
            --rule.keys;
            seen += 'r';
            expected += 'r';
        }
        ASSERT_EQ(pumped.pumps, rule.pumps) << "at poll " << i;
    }
    EXPECT_EQ(seen, expected);
    EXPECT_GT(rule.pumps, 30); // the pumps and the keys of the rule were all reached
    platform::install_display(&display);
}

} // namespace
} // namespace orvan
