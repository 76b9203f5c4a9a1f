#include "message_stream.h"

#include <charconv>

namespace orvan::lsp {
namespace {

// One header line without its CR LF; false at the end of the stream.
bool read_header_line(std::FILE* in, std::string& line)
{
    line.clear();
    for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        line += static_cast<char>(c);
        if (line.size() > 4096)
            return true; // no header is this long: the caller finds it malformed
    }
    return !line.empty();
}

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

ReadResult ReadMessage(std::FILE* in, std::string& body)
{
    std::string line;
    bool any = false;
    std::size_t length = 0;
    bool has_length = false;
    while (read_header_line(in, line)) {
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
    body.resize(length);
    if (length > 0 && std::fread(body.data(), 1, length, in) != length)
        return ReadResult::Malformed;
    return ReadResult::Message;
}

bool WriteMessage(std::FILE* out, std::string_view body)
{
    std::fprintf(out, "Content-Length: %zu\r\n\r\n", body.size());
    std::fwrite(body.data(), 1, body.size(), out);
    return std::fflush(out) == 0 && !std::ferror(out);
}

} // namespace orvan::lsp
