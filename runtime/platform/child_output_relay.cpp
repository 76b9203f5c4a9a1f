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
        if (m_needed > 0) {
            if ((b & 0xC0) == 0x80) {
                m_pending = (m_pending << 6) | (b & 0x3F);
                if (--m_needed == 0)
                    show(m_pending);
                continue;
            }
            // A character cut short is one unknown character; this byte starts afresh.
            m_needed = 0;
            write_char(Unknown);
        }
        if (b < 0x80) {
            show(b);
        } else if (b >= 0xC2 && b < 0xF5) {
            m_needed = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
            m_pending = b & (0x3F >> m_needed);
        } else {
            write_char(Unknown); // not UTF-8: a stray continuation byte or an invalid lead
        }
    }
}

} // namespace orvan::platform
