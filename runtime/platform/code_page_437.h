#pragma once
// The PC character set (code page 437) and Unicode: how each of the 256 characters looks
// (box drawing, blocks, accented letters, and symbols for the control codes 1-31 and 127),
// and the way back for typed input.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvan::platform {

// The Unicode character that shows a code page 437 character (0 shows as a blank).
[[nodiscard]] char32_t cp437_to_unicode(std::uint8_t c);

// The code page 437 character for a Unicode character, or -1 when there is none. Exported:
// the window module takes it from the program that loads it.
[[gnu::visibility("default")]] [[nodiscard]] int unicode_to_cp437(char32_t code_point);

// Writes the UTF-8 form of a code point (at most 4 bytes); returns the byte count.
int encode_utf8(char32_t code_point, char* out);

// Appends a code page 437 text as UTF-8, for Linux terminals, pipes and files: the characters
// above 127 as their Unicode forms, the others as they are (a control code keeps its meaning).
void append_as_utf8(std::string& out, std::string_view text);

// Reads UTF-8 one byte at a time: a lead byte begins a character, its continuation bytes
// complete it. What a broken character stands for is the caller's choice.
class Utf8Reader {
  public:
    // A byte that begins a character of two to four bytes.
    [[nodiscard]] static constexpr bool is_lead(std::uint8_t b) { return b >= 0xC2 && b <= 0xF4; }
    [[nodiscard]] static constexpr bool is_continuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

    void start(std::uint8_t lead)
    {
        m_needed = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        m_shortest = m_needed == 1 ? 0x80 : m_needed == 2 ? 0x800 : 0x10000;
        m_code_point = lead & (0x3F >> m_needed);
    }
    // A continuation byte of the begun character; true when it completes it.
    bool add(std::uint8_t continuation)
    {
        m_code_point = m_code_point << 6 | (continuation & 0x3F);
        return --m_needed == 0;
    }
    [[nodiscard]] bool pending() const { return m_needed > 0; }
    [[nodiscard]] char32_t code_point() const { return m_code_point; }
    // Whether the completed character is valid UTF-8: written in its shortest form, no
    // surrogate, within Unicode's range.
    [[nodiscard]] bool well_formed() const
    {
        return m_code_point >= m_shortest && (m_code_point < 0xD800 || m_code_point > 0xDFFF) &&
               m_code_point <= 0x10FFFF;
    }
    void reset() { m_needed = 0; }

  private:
    int m_needed = 0;
    char32_t m_code_point = 0;
    char32_t m_shortest = 0;
};

} // namespace orvan::platform
