#include "terminal_input.h"

#include "clock.h"
#include "ending_signals.h"
#include "keyboard.h"
#include "terminal_curses.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace orvan::platform {
namespace {

constexpr std::int64_t SequenceWaitMs = 50; // how long a begun escape sequence waits for its rest
constexpr int CursorQueryWaitMs = 300;      // how long the terminal may take to report its cursor
constexpr std::size_t ReadChunk = 256;      // the cursor report's reads
constexpr std::size_t ReadLimit = 4096;     // the most input decoded at once

} // namespace

void TerminalInput::query_cursor()
{
    std::string request;
    append_capability(request, "u7");
    if (request.empty())
        return;
    ssize_t written = write(STDOUT_FILENO, request.data(), request.size());
    if (written <= 0)
        return;
    std::string reply;
    std::int64_t deadline = now_ms() + CursorQueryWaitMs;
    for (;;) {
        if (take_cursor_report(reply, m_start_row, m_start_column))
            break;
        std::int64_t left = deadline - now_ms();
        if (left <= 0)
            break;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, static_cast<int>(left)) <= 0)
            continue;
        char chunk[ReadChunk];
        ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0)
            break;
        reply.append(chunk, static_cast<std::size_t>(n));
    }
    m_typeahead = reply;
}

void TerminalInput::key(std::uint8_t code)
{
    push_key(code);
}

void TerminalInput::decode(std::string_view bytes)
{
    m_decoder.feed(bytes, *this);
    m_pending_since = m_decoder.pending() ? now_ms() : -1;
}

void TerminalInput::read_waiting()
{
    if (!m_typeahead.empty()) {
        std::string typed;
        typed.swap(m_typeahead);
        decode(typed);
    }
    if (m_input_ended)
        return;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    int ready = poll(&input, 1, 0);
    if (ready > 0 && (input.revents & POLLIN)) {
        // Everything that is there is decoded at once: a lone Escape at the end of what arrived
        // is the Escape key, so a sequence must not be cut where a read's buffer ends.
        std::array<char, ReadLimit> bytes;
        std::size_t length = 0;
        for (;;) {
            ssize_t n = read(STDIN_FILENO, bytes.data() + length, bytes.size() - length);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
                m_input_ended = true;
                break;
            }
            if (n < 0)
                break;
            length += static_cast<std::size_t>(n);
            if (length == bytes.size() || poll(&input, 1, 0) <= 0 || !(input.revents & POLLIN))
                break;
        }
        if (length > 0)
            decode(std::string_view(bytes.data(), length));
    } else if (ready > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        m_input_ended = true;
    }
    if (m_decoder.pending() && m_pending_since >= 0 && now_ms() - m_pending_since >= SequenceWaitMs) {
        m_decoder.flush(*this);
        m_pending_since = -1;
    }
}

TerminalInput::Wait TerminalInput::wait(int timeout_ms)
{
    if (m_input_ended)
        return Wait::Ended;
    int wait = timeout_ms;
    if (m_decoder.pending())
        wait = std::min(wait, static_cast<int>(SequenceWaitMs));
    pollfd input{STDIN_FILENO, POLLIN, 0};
    int ready = poll_unless_ending(&input, 1, wait);
    if (ready < 0)
        return Wait::Interrupted;
    if (ready > 0 && !(input.revents & POLLIN) && (input.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        m_input_ended = true;
        return Wait::Ended;
    }
    if (ready == 0)
        read_waiting(); // gives up on a sequence that waited long enough
    return Wait::Ready;
}

void TerminalInput::reset()
{
    m_decoder.reset();
    m_pending_since = -1;
}

} // namespace orvan::platform
