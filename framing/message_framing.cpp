/*
 * Reads and writes messages made of header lines, an empty line and a body whose size
 * Content-Length gives. MessageReader keeps the bytes it has read in m_buffer, where m_at marks
 * the first one not yet used; bytes read past one message stay there for the next. Both
 * header_line and read call fill when the buffer runs short, and a read error looks the same to
 * them as the end of the stream.
 */
#include "message_framing.h"

#include <cerrno>
#include <charconv>
#include <unistd.h>

namespace orvan::framing {
namespace {

// Folds ASCII letters only, whatever the locale; 32 is the distance from 'A' to 'a'.
bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

bool MessageReader::fill()
{
    // Dropping the used bytes keeps the buffer from growing with each message. It also moves the
    // rest, so offsets taken before a call to fill are no longer valid.
    if (m_at > 0) {
        m_buffer.erase(0, m_at);
        m_at = 0;
    }
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(m_fd, chunk, sizeof chunk);
        if (n > 0) {
            m_buffer.append(chunk, static_cast<std::size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return false;
    }
}

// One header line without its CR LF; false at the end of the stream.
bool MessageReader::header_line(std::string& line)
{
    line.clear();
    for (;;) {
        std::size_t end = m_buffer.find('\n', m_at);
        std::size_t stop = end == std::string::npos ? m_buffer.size() : end;
        line.append(m_buffer, m_at, stop - m_at);
        // A part of a line counts as used once it is copied; fill may then drop it, and the next
        // round adds the rest to line.
        m_at = end == std::string::npos ? m_buffer.size() : end + 1;
        if (end != std::string::npos || line.size() > 4096) {
            // No header is this long: the caller finds it malformed.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        if (!fill())
            return !line.empty();
    }
}

ReadResult MessageReader::read(std::string& body)
{
    std::string line;
    bool any = false;
    std::size_t length = 0;
    bool has_length = false;
    while (header_line(line)) {
        if (line.empty()) {
            if (!any)
                continue; // blank lines between messages
            break;
        }
        any = true;
        std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            return ReadResult::Malformed;
        std::string_view name = std::string_view(line).substr(0, colon);
        std::string_view value = std::string_view(line).substr(colon + 1);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        if (equal_ignoring_case(name, "Content-Length")) {
            // The whole value must be a decimal number: an empty value, a minus sign, "12x" or a
            // number too big for length is malformed.
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
            if (error != std::errc() || end != value.data() + value.size() || length > MaxMessageBytes)
                return ReadResult::Malformed;
            has_length = true;
        }
    }
    if (!any)
        return ReadResult::End;
    if (!has_length)
        return ReadResult::Malformed;
    // The difference holds across fill, which shortens the buffer and m_at alike. A stream that
    // ends inside the body is malformed, not a normal end.
    while (m_buffer.size() - m_at < length)
        if (!fill())
            return ReadResult::Malformed;
    body.assign(m_buffer, m_at, length);
    m_at += length;
    return ReadResult::Message;
}

bool WriteMessage(int fd, std::string_view body)
{
    // The length counts bytes, not characters: the body "hi" goes out behind "Content-Length: 2"
    // and an empty line.
    std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    framed.append(body);
    for (std::size_t written = 0; written < framed.size();) {
        ssize_t n = ::write(fd, framed.data() + written, framed.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // One write may take only a part, so the next starts where it stopped.
        written += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace orvan::framing
