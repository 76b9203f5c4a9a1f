#include "keyboard.h"

#include "clock.h"
#include "display.h"
#include "ended_input.h"
#include "typed_keys.h"

#include <array>

namespace orvan::platform {

namespace poll_state {
constinit std::size_t head = 0;
constinit std::size_t tail = 0;
constinit unsigned quiet_polls = 0;
constinit unsigned polls = 0;
} // namespace poll_state

namespace {

constexpr std::size_t QueueSize = 1024; // a power of two
constinit std::array<std::uint8_t, QueueSize> queue{};
using poll_state::head;
using poll_state::polls;
using poll_state::quiet_polls;
using poll_state::tail;

// Polls between clock reads, and the last pump time.
constexpr unsigned PollsPerClockRead = 64;
constinit std::int64_t last_pump_ms = -1;

bool queue_empty()
{
    return head == tail;
}

void pump_if_due(Display& shown)
{
    if (++polls < PollsPerClockRead && last_pump_ms >= 0)
        return;
    polls = 0;
    std::int64_t now = now_ms();
    if (now != last_pump_ms) {
        last_pump_ms = now;
        shown.pump_input();
    }
}

} // namespace

bool key_waiting_asked()
{
    if (!queue_empty())
        return true;
    Display& shown = display();
    if (shown.needs_pump()) {
        pump_if_due(shown);
        // Until polls reaches PollsPerClockRead the back end's test returns at once, for
        // this display and while the clock has been read once.
        if (last_pump_ms >= 0 && polls + 1 < PollsPerClockRead)
            quiet_polls = PollsPerClockRead - 1 - polls;
    }
    return !queue_empty();
}

bool key_waiting_for_line()
{
    if (queue_empty())
        give_typed_keys(TypedAmount::Line, false);
    return key_waiting();
}

std::uint8_t read_key()
{
    Display& shown = display();
    if (queue_empty())
        give_typed_keys(TypedAmount::Key, true);
    while (queue_empty()) {
        if (shown.reads_standard_input()) {
            int key = shown.read_input_key();
            return static_cast<std::uint8_t>(key < 0 ? 0 : key);
        }
        shown.present();
        if (!shown.wait_input(50) && queue_empty())
            return 0; // input can never come: the character 0, as at the end of input
        shown.pump_input();
    }
    std::uint8_t code = queue[head];
    head = (head + 1) & (QueueSize - 1);
    return code;
}

void push_key(std::uint8_t code)
{
    std::size_t next = (tail + 1) & (QueueSize - 1);
    if (next == head)
        return; // full: the key is lost, as on a full keyboard buffer
    queue[tail] = code;
    tail = next;
}

void push_extended_key(std::uint8_t scan_code)
{
    push_key(0);
    push_key(scan_code);
}

void push_keys(std::string_view codes)
{
    for (char c : codes)
        push_key(static_cast<std::uint8_t>(c));
}

void keyboard_line_runs(std::uint32_t line_key)
{
    if (typed_keys_left())
        give_typed_key_to_poll(line_key);
    else
        key_line_ran();
}

void forget_quiet_polls()
{
    quiet_polls = 0;
}

void clear_keys()
{
    type_keys({}, 0);
    head = tail = 0;
    reset_ended_input();
    polls = 0;
    quiet_polls = 0;
    last_pump_ms = -1;
}

} // namespace orvan::platform
