#include "source_characters.h"

#include "runtime/platform/code_page_437.h"

#include <string_view>

namespace orvan {
namespace {

using platform::Utf8Reader;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// True when the text is valid UTF-8 and holds a character beyond ASCII: only then is there
// something to decode.
bool is_utf8_beyond_ascii(std::string_view text)
{
    Utf8Reader reader;
    bool beyond_ascii = false;
    for (char ch : text) {
        auto b = static_cast<std::uint8_t>(ch);
        if (reader.pending()) {
            if (!Utf8Reader::is_continuation(b))
                return false;
            if (reader.add(b) && !reader.well_formed())
                return false;
        } else if (b >= 0x80) {
            if (!Utf8Reader::is_lead(b))
                return false;
            reader.start(b);
            beyond_ascii = true;
        }
    }
    return beyond_ascii && !reader.pending();
}

// The code page 437 character for a code point, or -1 when a line cannot hold one.
int line_character(char32_t code_point)
{
    int c = platform::unicode_to_cp437(code_point);
    return c == '\n' || c == '\r' ? -1 : c;
}

} // namespace

void DecodeSource(std::string& text, std::vector<MissingCharacter>* missing)
{
    if (text.starts_with(ByteOrderMark))
        text.erase(0, ByteOrderMark.size());
    if (!is_utf8_beyond_ascii(text))
        return;

    // Known valid: every lead byte is followed by all its continuation bytes.
    Utf8Reader reader;
    std::size_t out = 0;
    std::int32_t line = 1;
    std::int32_t column = 0; // of the last character written
    bool after_cr = false;
    for (char ch : text) {
        auto b = static_cast<std::uint8_t>(ch);
        if (reader.pending()) {
            if (!reader.add(b))
                continue;
            ++column;
            int c = line_character(reader.code_point());
            if (c < 0) {
                c = '?';
                if (missing && !missing->empty() && missing->back().line == line)
                    ++missing->back().more;
                else if (missing)
                    missing->push_back({line, column, reader.code_point(), 0});
            }
            text[out++] = static_cast<char>(c);
            continue;
        }
        if (b >= 0x80) {
            reader.start(b);
            after_cr = false;
            continue;
        }
        // CR LF is one line end, as is a CR or a LF alone.
        if (b == '\r' || (b == '\n' && !after_cr)) {
            ++line;
            column = 0;
        } else if (b != '\n') {
            ++column;
        }
        after_cr = b == '\r';
        text[out++] = ch;
    }
    text.resize(out);
}

} // namespace orvan
