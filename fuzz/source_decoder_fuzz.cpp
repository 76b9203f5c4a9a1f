// libFuzzer target for the two readers of UTF-8 text into code page 437: the source reader
// (DecodeSource) and the stream display's input. The input is a source and, through a pipe,
// the stream's standard input. DecodeSource never grows the text, keeps its lines as they
// were counted and names each line's missing characters once, in order; the stream reads
// lines of at most 255 characters. A text that is valid UTF-8 without a byte-order mark reads
// alike both ways: line for line, each character its code page 437 character or "?".

#include "runtime/base/short_text.h"
#include "runtime/platform/stream_display.h"
#include "translator/source_characters.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// The lines of a text, each ended by CR LF, CR or LF (as the translator counts them); the last
// one also when it has no line end.
std::vector<std::string> lines_of(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\r' && c != '\n') {
            line.push_back(c);
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

bool is_valid_utf8(std::string_view text)
{
    orvan::platform::Utf8Reader reader;
    for (char ch : text) {
        auto b = static_cast<std::uint8_t>(ch);
        if (reader.pending()) {
            if (!orvan::platform::Utf8Reader::is_continuation(b))
                return false;
            if (reader.add(b) && !reader.well_formed())
                return false;
        } else if (b >= 0x80) {
            if (!orvan::platform::Utf8Reader::is_lead(b))
                return false;
            reader.start(b);
        }
    }
    return !reader.pending();
}

// The stream display's lines for the bytes on its standard input.
std::vector<std::string> stream_lines(std::string_view bytes)
{
    int ends[2];
    if (pipe(ends) != 0)
        std::abort();
    if (write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort(); // the input is smaller than a pipe's buffer
    close(ends[1]);
    static int discarded = open("/dev/null", O_WRONLY);
    orvan::platform::StreamDisplay stream(discarded, ends[0]);
    std::vector<std::string> lines;
    orvan::ShortText line;
    while (!stream.input_ended()) {
        if (!stream.read_input_line(line))
            std::abort(); // input_ended said there was more
        if (line.length() > 255)
            std::abort();
        lines.emplace_back(line.view());
    }
    close(ends[0]);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return -1;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string source(input);
    std::vector<orvan::MissingCharacter> missing;
    orvan::DecodeSource(source, &missing);
    if (source.size() > input.size())
        std::abort();
    std::vector<std::string> source_lines = lines_of(source);
    // A line that held only a byte-order mark is empty now; every other line stays.
    if (source_lines.size() != lines_of(input).size() && !input.starts_with("\xEF\xBB\xBF"))
        std::abort();
    for (std::size_t i = 0; i < missing.size(); ++i) {
        const orvan::MissingCharacter& m = missing[i];
        if (m.line < 1 || m.column < 1 || m.more < 0 || (i > 0 && m.line <= missing[i - 1].line))
            std::abort();
        if (static_cast<std::size_t>(m.line) > source_lines.size())
            std::abort();
        const std::string& line = source_lines[static_cast<std::size_t>(m.line - 1)];
        if (static_cast<std::size_t>(m.column) > line.size() ||
            line[static_cast<std::size_t>(m.column - 1)] != '?')
            std::abort(); // the character read as "?" stands where the entry says
    }

    std::vector<std::string> read = stream_lines(input);
    if (!is_valid_utf8(input) || input.starts_with("\xEF\xBB\xBF"))
        return 0;
    // The stream keeps the first 255 characters of a line.
    for (std::string& line : source_lines)
        if (line.size() > 255)
            line.resize(255);
    if (read != source_lines)
        std::abort();
    return 0;
}
