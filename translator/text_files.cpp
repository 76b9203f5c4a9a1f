#include "text_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvan {

LineReader::~LineReader()
{
    close();
}

bool LineReader::open(const std::string& path)
{
    close();
    m_file = std::fopen(path.c_str(), "rb");
    m_at = m_end = 0;
    m_ended = false;
    m_failed = false;
    return m_file != nullptr;
}

void LineReader::adopt(std::FILE* file)
{
    close();
    m_file = file;
    m_at = m_end = 0;
    m_ended = false;
    m_failed = false;
}

void LineReader::close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

int LineReader::next_byte()
{
    if (m_at == m_end) {
        if (m_ended || !m_file)
            return -1;
        m_at = 0;
        m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
        if (m_end < m_buffer.size()) {
            m_ended = true;
            if (std::ferror(m_file))
                m_failed = true;
        }
        if (m_end == 0)
            return -1;
    }
    return m_buffer[m_at++];
}

bool LineReader::read_line(ShortText& line)
{
    line.clear();
    for (;;) {
        int c = next_byte();
        if (c < 0)
            break;
        if (c == '\n')
            break;
        if (c == '\r') {
            // CR LF is one line end; any other byte after a CR is put back (a byte just
            // taken is always still in the buffer).
            int following = next_byte();
            if (following >= 0 && following != '\n')
                --m_at;
            break;
        }
        line.append(static_cast<char>(c)); // cut at 255: the rest is skipped
    }
    return !m_failed;
}

namespace {

// Counts line ends: CR LF is one, so is a CR or a LF alone; the text may come in pieces.
struct LineEndCounter {
    std::int64_t ends = 0;
    bool after_cr = false;
    void count(const unsigned char* bytes, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i) {
            unsigned char c = bytes[i];
            if (c == '\r' || (c == '\n' && !after_cr))
                ++ends;
            after_cr = c == '\r';
        }
    }
    // Counts beyond the 32-bit range cannot be translated anyway.
    [[nodiscard]] std::int32_t lines() const
    {
        return static_cast<std::int32_t>(std::min<std::int64_t>(ends + 1, INT32_MAX));
    }
};

} // namespace

std::int32_t CountLinesInText(std::string_view text)
{
    LineEndCounter counter;
    counter.count(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return counter.lines();
}

std::int32_t CountLines(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return -1;
    std::array<unsigned char, 1 << 16> buffer;
    LineEndCounter counter;
    for (;;) {
        std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
        counter.count(buffer.data(), got);
        if (got < buffer.size())
            break;
    }
    bool failed = std::ferror(file) != 0;
    int saved = errno;
    std::fclose(file);
    if (failed) {
        errno = saved;
        return -1;
    }
    return counter.lines();
}

namespace {

std::string too_many_bytes_message()
{
    return "the source has more than " + std::to_string(MaxSourceBytes) + " bytes; at most " +
           std::to_string(MaxSourceLines) + " lines of 255 characters can be translated";
}

// A source is a regular file within the byte limit. A device or a FIFO may never end
// (/dev/zero), and a FIFO would wait for a writer.
SourceStatus classify_source(const struct stat& info, std::string& error)
{
    if (S_ISDIR(info.st_mode)) {
        error = std::strerror(EISDIR);
        return SourceStatus::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file (a source is read from a file, not from a device, a FIFO or a socket)";
        return SourceStatus::Unreadable;
    }
    if (info.st_size > MaxSourceBytes) {
        error = too_many_bytes_message();
        return SourceStatus::TooBig;
    }
    return SourceStatus::Read;
}

// Reads fd to its end within the limits: at most MaxSourceBytes bytes, and no line beyond
// MaxSourceLines kept. The file may grow while it is read: the limits hold for what is read,
// not for its size.
SourceStatus read_within_limits(int fd, std::string& text, std::string& error)
{
    std::array<unsigned char, 1 << 16> buffer;
    LineEndCounter counter;
    std::int64_t total = 0;
    for (;;) {
        ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A standard input left non-blocking by whoever started us: wait for it.
            pollfd wait{fd, POLLIN, 0};
            (void)poll(&wait, 1, -1);
            continue;
        }
        if (got < 0) {
            error = std::strerror(errno);
            return SourceStatus::Unreadable;
        }
        if (got == 0)
            break;
        if ((total += got) > MaxSourceBytes) {
            error = too_many_bytes_message();
            return SourceStatus::TooBig;
        }
        // The lines beyond the limit are only counted.
        if (counter.lines() <= MaxSourceLines)
            text.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(got));
        counter.count(buffer.data(), static_cast<std::size_t>(got));
    }
    if (counter.lines() > MaxSourceLines) {
        error = TooManyLinesMessage(counter.lines());
        return SourceStatus::TooBig;
    }
    return SourceStatus::Read;
}

} // namespace

std::string TooManyLinesMessage(std::int32_t lines)
{
    return "the source has " + std::to_string(lines) + " lines; at most " + std::to_string(MaxSourceLines) +
           " can be translated";
}

SourceStatus ReadSource(const std::string& path, std::string& text, std::string& error,
                        std::vector<MissingCharacter>* missing)
{
    text.clear();
    // Opened without waiting, so that a FIFO is refused at once instead of after a writer.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return SourceStatus::Unreadable;
    }
    struct stat info;
    SourceStatus status = SourceStatus::Unreadable;
    if (fstat(fd, &info) != 0)
        error = std::strerror(errno);
    else
        status = classify_source(info, error);
    if (status == SourceStatus::Read) {
        text.reserve(static_cast<std::size_t>(info.st_size));
        status = read_within_limits(fd, text, error);
    }
    close(fd);
    if (status != SourceStatus::Read)
        std::string().swap(text);
    else
        DecodeSource(text, missing);
    return status;
}

SourceStatus ReadStandardInput(std::string& text, std::string& error, std::vector<MissingCharacter>* missing)
{
    text.clear();
    struct stat info;
    if (fstat(STDIN_FILENO, &info) != 0) {
        error = std::strerror(errno);
        return SourceStatus::Unreadable;
    }
    if (S_ISDIR(info.st_mode)) {
        error = std::strerror(EISDIR);
        return SourceStatus::Unreadable;
    }
    SourceStatus status = read_within_limits(STDIN_FILENO, text, error);
    if (status != SourceStatus::Read)
        std::string().swap(text);
    else
        DecodeSource(text, missing);
    return status;
}

SourceStatus ReadNamedSource(const std::string& name, std::string& text, std::string& error,
                             std::vector<MissingCharacter>* missing)
{
    return name == StandardInputName ? ReadStandardInput(text, error, missing)
                                     : ReadSource(name, text, error, missing);
}

std::string SourceLabel(const std::string& name)
{
    return name == StandardInputName ? std::string("<stdin>") : name;
}

bool file_exists(const std::string& name)
{
    struct stat info;
    return stat(name.c_str(), &info) == 0;
}

bool same_file(const std::string& a, const std::string& b)
{
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

namespace {

// The entry of directory whose name equals component without regard to case; the first in
// name order when several do, so the choice does not depend on the directory's order.
bool find_entry(const std::string& directory, const std::string& component, std::string& found)
{
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (!dir)
        return false;
    bool any = false;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, component.c_str()) == 0 && (!any || found > entry->d_name)) {
            found = entry->d_name;
            any = true;
        }
    }
    closedir(dir);
    return any;
}

} // namespace

std::string find_file_name(const std::string& name)
{
    std::string path = name;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.empty() || file_exists(path))
        return path;

    std::vector<std::string> components;
    std::string result;
    std::size_t at = 0;
    if (path[0] == '/') {
        result = "/";
        at = 1;
    }
    while (at <= path.size()) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string::npos)
            slash = path.size();
        components.push_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::string& component = components[i];
        bool last = i + 1 == components.size();
        std::string candidate = result + component;
        if (!component.empty() && component != "." && component != ".." && !file_exists(candidate)) {
            std::string found;
            if (find_entry(result, component, found))
                candidate = result + found;
        }
        result = last ? candidate : candidate + "/";
    }
    return result;
}

} // namespace orvan
