#include "stream_display.h"

#include "../base/program_exit.h"
#include "../base/runtime_error.h"
#include "ended_input.h"
#include "ending_signals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace orvan::platform {

StreamDisplay::StreamDisplay(int output_fd, int input_fd) : m_output_fd(output_fd), m_input_fd(input_fd)
{
    // A reader that goes away (`orvan run PROG.BAS | head -1`) must not kill the program
    // before its exit path has flushed its files: the failed write ends it quietly instead.
    std::signal(SIGPIPE, SIG_IGN);
    // SIGTERM, SIGINT, SIGHUP and SIGQUIT end the program through its exit path too, so the
    // buffered output and every written line of its files reach their destination.
    install_ending_signal_handlers(nullptr, nullptr);
}

void StreamDisplay::check_signals()
{
    take_up_ending_signal();
}

void StreamDisplay::suspend()
{
    flush();
}

void StreamDisplay::resume()
{
    check_signals();
}

void StreamDisplay::shutdown()
{
    flush();
    if (!ending_by_signal())
        restore_ending_signal_handlers();
}

void StreamDisplay::put(std::string_view bytes)
{
    made_progress();
    while (!bytes.empty()) {
        if (m_output_used == m_output.size())
            flush();
        std::size_t n = std::min(bytes.size(), m_output.size() - m_output_used);
        std::memcpy(m_output.data() + m_output_used, bytes.data(), n);
        m_output_used += n;
        bytes.remove_prefix(n);
    }
}

void StreamDisplay::text_output(std::string_view bytes)
{
    if (!m_utf8) {
        put(bytes);
        return;
    }
    // The runs below 128 go as they are; each character above goes as its Unicode form.
    while (!bytes.empty()) {
        std::size_t plain = 0;
        while (plain < bytes.size() && static_cast<unsigned char>(bytes[plain]) < 0x80)
            ++plain;
        put(bytes.substr(0, plain));
        if (plain == bytes.size())
            break;
        char utf8[4];
        int length = encode_utf8(cp437_to_unicode(static_cast<std::uint8_t>(bytes[plain])), utf8);
        put(std::string_view(utf8, static_cast<std::size_t>(length)));
        bytes.remove_prefix(plain + 1);
    }
}

void StreamDisplay::line_end()
{
    put("\n");
}

void StreamDisplay::flush()
{
    std::size_t done = 0;
    while (done < m_output_used) {
        ssize_t n = write(m_output_fd, m_output.data() + done, m_output_used - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            m_output_used = 0;
            // The reader went away (a closed pipe): nobody wants more output, so the program
            // ends quietly, its files flushed by the exit handlers.
            if (n < 0 && errno == EPIPE)
                ExitProgram(0);
            // The output failed (a full disk, a closed or broken output): the output is lost,
            // which the user must hear of.
            char detail[160];
            std::snprintf(detail, sizeof detail, "cannot write the output (%s)",
                          n < 0 ? std::strerror(errno) : "nothing was written");
            RuntimeError(RuntimeErrorCode::DiskWrite, detail);
        }
    }
    m_output_used = 0;
}

int StreamDisplay::next_input_byte()
{
    while (m_input_at == m_input_end) {
        if (m_input_ended)
            return -1;
        // The wait for input ends on a signal, so a program waiting for a key or a line
        // can still be ended by one.
        check_signals();
        // A handler that let the program go on (the debugger's prompt) may have read from this
        // input itself: what it left in the buffer comes first, and its end counts.
        if (m_input_at < m_input_end || m_input_ended)
            continue;
        pollfd input{m_input_fd, POLLIN, 0};
        if (poll_unless_ending(&input, 1, -1) < 0 && errno == EINTR)
            continue;
        ssize_t n = read(m_input_fd, m_input.data(), m_input.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_input_ended = true;
            return -1;
        }
        m_input_at = 0;
        m_input_end = static_cast<std::size_t>(n);
    }
    return static_cast<unsigned char>(m_input[m_input_at++]);
}

int StreamDisplay::next_input_character()
{
    constexpr int Unknown = '?';
    int b = next_input_byte();
    if (!m_utf8 || b < 0x80)
        return b;
    if (!Utf8Reader::is_lead(static_cast<std::uint8_t>(b)))
        return Unknown; // a stray continuation byte or a byte that begins nothing
    m_input_utf8.start(static_cast<std::uint8_t>(b));
    for (;;) {
        int next = next_input_byte();
        if (next < 0 || !Utf8Reader::is_continuation(static_cast<std::uint8_t>(next))) {
            // A character cut short is one unknown character; the byte that cut it is read
            // afresh (it was the last one taken, so it is still in the buffer).
            if (next >= 0)
                --m_input_at;
            m_input_utf8.reset();
            return Unknown;
        }
        if (m_input_utf8.add(static_cast<std::uint8_t>(next)))
            break;
    }
    // The characters that code page 437 shows for the line ends (◙ and ♪) would end a line
    // that the input did not end: they are unknown too.
    int c = m_input_utf8.well_formed() ? unicode_to_cp437(m_input_utf8.code_point()) : -1;
    return c < 0 || c == '\n' || c == '\r' ? Unknown : c;
}

int StreamDisplay::read_input_key()
{
    flush();
    int key = next_input_character();
    if (key < 0)
        answered_at_end();
    return key;
}

bool StreamDisplay::input_ended()
{
    if (m_input_at < m_input_end)
        return false;
    if (m_input_ended)
        return true;
    // Whatever is there already is read into the buffer, where the next read finds it; only
    // an end that is there now counts.
    pollfd input{m_input_fd, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0)
        return false;
    if (!(input.revents & POLLNVAL)) { // a closed standard input has ended too
        ssize_t n = read(m_input_fd, m_input.data(), m_input.size());
        if (n > 0) {
            m_input_at = 0;
            m_input_end = static_cast<std::size_t>(n);
            return false;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return false;
    }
    m_input_ended = true;
    return true;
}

bool StreamDisplay::read_input_line(ShortText& line)
{
    flush();
    line.clear();
    int c = next_input_character();
    if (c < 0) {
        answered_at_end();
        return false;
    }
    // CR LF and LF end a line; a lone CR ends it too. Characters past 255 are skipped.
    while (c >= 0 && c != '\n') {
        if (c == '\r') {
            if (m_input_at == m_input_end && !m_input_ended) {
                int after = next_input_byte();
                if (after >= 0 && after != '\n')
                    --m_input_at;
            } else if (m_input_at < m_input_end && m_input[m_input_at] == '\n') {
                ++m_input_at;
            }
            break;
        }
        line.append(static_cast<char>(c));
        c = next_input_character();
    }
    return true;
}

StreamDisplay& standard_stream_display()
{
    static StreamDisplay stream(STDOUT_FILENO, STDIN_FILENO);
    return stream;
}

} // namespace orvan::platform
