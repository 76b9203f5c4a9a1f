#include "child_output_relay.h"

#include "code_page_437.h"
#include "console.h"

namespace orvan::platform {
namespace {

constexpr int TabWidth = 8;
constexpr std::uint8_t Unknown = '?';

} // namespace

void ChildOutputRelay::show(char32_t code_point)
{
    switch (code_point) {
    case U'\n':
        write_line_end();
        return;
    case U'\t':
        do
            write_char(' ');
        while ((Console.cursor_x - 1) % TabWidth != 0);
        return;
    default:
        break;
    }
    // Bell, backspace and carriage return work as on the console; other characters below 128
    // are the same in code page 437.
    if (code_point < 0x80) {
        write_char(static_cast<std::uint8_t>(code_point));
        return;
    }
    int c = unicode_to_cp437(code_point);
    write_char(c < 0 ? Unknown : static_cast<std::uint8_t>(c));
}

void ChildOutputRelay::feed(std::string_view bytes)
{
    for (char byte : bytes) {
        auto b = static_cast<std::uint8_t>(byte);
        if (m_utf8.pending()) {
            if (Utf8Reader::is_continuation(b)) {
                if (m_utf8.add(b))
                    show(m_utf8.code_point());
                continue;
            }
            // A character cut short is one unknown character; this byte starts afresh.
            m_utf8.reset();
            write_char(Unknown);
        }
        if (b < 0x80) {
            show(b);
        } else if (Utf8Reader::is_lead(b)) {
            m_utf8.start(b);
        } else {
            write_char(Unknown); // not UTF-8: a stray continuation byte or an invalid lead
        }
    }
}

} // namespace orvan::platform
