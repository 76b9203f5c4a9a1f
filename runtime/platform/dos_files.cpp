#include "dos_files.h"

#include "ending_signals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvan::platform {
namespace {

// A path being built in a fixed buffer; false from append when it no longer fits.
class PathBuilder {
  public:
    explicit PathBuilder(std::span<char, MaxHostPath> out) : m_out(out) { m_out[0] = '\0'; }

    [[nodiscard]] bool append(std::string_view part)
    {
        if (m_length + part.size() + 1 > m_out.size())
            return false;
        std::memcpy(m_out.data() + m_length, part.data(), part.size());
        m_length += part.size();
        m_out[m_length] = '\0';
        return true;
    }
    [[nodiscard]] bool append_component(std::string_view component)
    {
        if (m_length > 0 && m_out[m_length - 1] != '/' && !append("/"))
            return false;
        return append(component);
    }
    void cut(std::size_t length)
    {
        m_length = length;
        m_out[m_length] = '\0';
    }
    [[nodiscard]] std::size_t length() const { return m_length; }
    [[nodiscard]] const char* c_str() const { return m_out.data(); }

  private:
    std::span<char, MaxHostPath> m_out;
    std::size_t m_length = 0;
};

bool exists(const char* path)
{
    struct stat info {};
    return lstat(path, &info) == 0;
}

char lower_letter(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool same_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower_letter(a[i]) != lower_letter(b[i]))
            return false;
    return true;
}

// The entry of the directory whose name equals component ignoring case; when several do, the
// first in byte order, so the choice does not depend on the order the directory lists them.
bool find_ignoring_case(const char* directory, std::string_view component, std::array<char, 256>& found)
{
    DIR* listing = opendir(directory);
    if (!listing)
        return false;
    bool any = false;
    while (const dirent* entry = readdir(listing)) {
        std::string_view name(entry->d_name);
        if (name == "." || name == ".." || !same_ignoring_case(name, component))
            continue;
        if (!any || std::strcmp(entry->d_name, found.data()) < 0) {
            std::memcpy(found.data(), entry->d_name, name.size() + 1);
            any = true;
        }
    }
    closedir(listing);
    return any;
}

// SIGPIPE and SIGXFSZ are blocked while a file is written: a pipe whose reader went away, or a
// file beyond the process's size limit, then fails the write like a full disk instead of ending
// the program with its other files unwritten. A signal raised meanwhile is taken off before
// the mask is restored; nothing changes for the rest of the program or for its children.
class QuietWriteSignals {
  public:
    QuietWriteSignals()
    {
        sigemptyset(&m_signals);
        sigaddset(&m_signals, SIGPIPE);
        sigaddset(&m_signals, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &m_signals, &m_before);
    }
    ~QuietWriteSignals()
    {
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        for (int number : {SIGPIPE, SIGXFSZ}) {
            if (sigismember(&pending, number) && !sigismember(&m_before, number)) {
                sigset_t one;
                sigemptyset(&one);
                sigaddset(&one, number);
                timespec no_wait{};
                (void)sigtimedwait(&one, nullptr, &no_wait);
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    }
    QuietWriteSignals(const QuietWriteSignals&) = delete;
    QuietWriteSignals& operator=(const QuietWriteSignals&) = delete;

  private:
    sigset_t m_signals;
    sigset_t m_before;
};

// open(2) of a host path, not inherited by child processes. The open of a named pipe waits
// for the other end; an ending signal interrupts it and ends the program, another signal
// tries again.
int open_host_file(const char* path, int flags)
{
    int fd;
    do {
        take_up_ending_signal();
        fd = ::open(path, flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

bool resolve_dos_name(std::string_view name, std::span<char, MaxHostPath> path)
{
    if (name.empty() || name.size() >= MaxHostPath || name.find('\0') != std::string_view::npos)
        return false;
#ifdef ORVAN_FUZZ_BUILD
    // The fuzz build keeps every file in its scratch folder (the working folder): a name with
    // a directory in it names nothing.
    if (name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..")
        return false;
#endif
    char wanted[MaxHostPath];
    for (std::size_t i = 0; i < name.size(); ++i)
        wanted[i] = name[i] == '\\' ? '/' : name[i];
    wanted[name.size()] = '\0';
    std::string_view rest(wanted, name.size());

    PathBuilder out(path);
    if (exists(wanted))
        return out.append(rest);

    if (rest.front() == '/' && !out.append("/"))
        return false;
    // Once a component is missing, nothing below it can exist: the rest goes as written.
    bool missing = false;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view component = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (component.empty())
            continue;
        std::size_t before = out.length();
        if (!out.append_component(component))
            return false;
        if (missing || component == "." || component == ".." || exists(out.c_str()))
            continue;
        std::array<char, 256> found{};
        out.cut(before);
        if (find_ignoring_case(before == 0 ? "." : out.c_str(), component, found)) {
            if (!out.append_component(found.data()))
                return false;
        } else {
            if (!out.append_component(component))
                return false;
            missing = true;
        }
    }
    return out.length() > 0;
}

bool TextFile::open_for_reading(std::string_view dos_name)
{
    close();
    std::array<char, MaxHostPath> path;
    if (!resolve_dos_name(dos_name, path))
        return false;
    int fd = open_host_file(path.data(), O_RDONLY);
    if (fd < 0)
        return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_writing = false;
    m_waits = !S_ISREG(info.st_mode);
    return true;
}

bool TextFile::open_for_writing(std::string_view dos_name)
{
    close();
    std::array<char, MaxHostPath> path;
    if (!resolve_dos_name(dos_name, path))
        return false;
    int fd = open_host_file(path.data(), O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0)
        return false;
    m_fd = fd;
    m_writing = true;
    return true;
}

void TextFile::close()
{
    if (m_fd < 0)
        return;
    if (m_writing)
        flush();
    // A failure to close (a delayed write error) is as silent as a failed write.
    (void)::close(m_fd);
    m_fd = -1;
    m_writing = false;
    m_waits = false;
    m_ended = false;
    m_failed = false;
    m_at = 0;
    m_used = 0;
}

void TextFile::flush()
{
    if (m_fd < 0 || !m_writing)
        return;
    if (m_used == 0)
        return;
    QuietWriteSignals quiet;
    std::size_t done = 0;
    while (done < m_used && !m_failed) {
        ssize_t n = ::write(m_fd, m_buffer.data() + done, m_used - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            m_failed = true; // a full disk: the rest of the output is dropped
    }
    m_used = 0;
}

void TextFile::put(std::string_view bytes)
{
    while (!bytes.empty() && !m_failed) {
        if (m_used == m_buffer.size())
            flush();
        std::size_t n = std::min(bytes.size(), m_buffer.size() - m_used);
        std::memcpy(m_buffer.data() + m_used, bytes.data(), n);
        m_used += n;
        bytes.remove_prefix(n);
    }
}

void TextFile::write_line(std::string_view text)
{
    if (m_fd < 0 || !m_writing)
        return;
    put(text);
    put("\r\n");
}

int TextFile::peek_byte_beyond_buffer()
{
    if (m_ended || m_fd < 0 || m_writing)
        return EndOfData;
    if (m_at == m_used) {
        // A line without end (a device that never stops, a pipe whose writer stays) is read
        // one buffer at a time, each a point where an ending signal ends the program; a pipe
        // or a device is waited for with a poll that such a signal always interrupts.
        ssize_t n;
        for (;;) {
            take_up_ending_signal();
            pollfd ready{m_fd, POLLIN, 0};
            if (m_waits && poll_unless_ending(&ready, 1, -1) < 0 && errno == EINTR)
                continue;
            n = ::read(m_fd, m_buffer.data(), m_buffer.size());
            if (n >= 0 || errno != EINTR)
                break;
        }
        if (n <= 0) {
            m_ended = true;
            return EndOfData;
        }
        m_at = 0;
        m_used = static_cast<std::size_t>(n);
    }
    auto c = static_cast<unsigned char>(m_buffer[m_at]);
    if (c == 26) { // the DOS end-of-file mark: nothing after it is data
        m_ended = true;
        return EndOfData;
    }
    return c;
}

void TextFile::take_line_end()
{
    int c = peek_byte();
    take_byte();
    if (c == '\r' && peek_byte() == '\n')
        take_byte();
}

void TextFile::skip_to_next_line()
{
    for (int c = peek_byte(); c != EndOfData; c = peek_byte()) {
        if (c == '\r' || c == '\n') {
            take_line_end();
            return;
        }
        take_byte();
    }
}

bool TextFile::read_line(ShortText& line)
{
    line.clear();
    int c = peek_byte();
    if (c == EndOfData)
        return false;
    for (; c != EndOfData; c = peek_byte()) {
        if (c == '\r' || c == '\n') {
            take_line_end();
            break;
        }
        line.append(static_cast<char>(c)); // cut at 255; the rest of the line is skipped
        take_byte();
    }
    return true;
}

bool TextFile::read_word_and_skip_line(ShortText& word)
{
    word.clear();
    int c = peek_byte();
    while (c != EndOfData && c <= 32) {
        take_byte();
        c = peek_byte();
    }
    if (c == EndOfData)
        return false;
    while (c != EndOfData && c > 32) {
        if (word.length() < MaxNumberText)
            word.append(static_cast<char>(c));
        take_byte();
        c = peek_byte();
    }
    skip_to_next_line();
    return true;
}

} // namespace orvan::platform
