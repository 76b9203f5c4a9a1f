#pragma once
// Files as the program's DOS names see them, and the text files of the file statements.
//
// Names: "\" separates directories as "/" does. When the exact name does not exist, each
// component that is missing as written is looked up case-insensitively (letters A to Z) among
// the entries of its directory, so a program may name its files in any case. A file that is
// created keeps the last component as written; only its directories are looked up that way.
//
// A TextFile reads lines ended by CR, CR LF or LF, stops at the character 26 or the physical
// end, and writes lines ended by CR LF. Its buffer is part of the object: nothing allocates
// while a file is read or written. Failures of reading or writing (a full disk, a damaged
// file) are silent: reading gives the end of the data, written data is dropped.

#include "../base/short_text.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace orvan::platform {

// Longest host path a DOS name resolves to, with its terminating NUL.
inline constexpr std::size_t MaxHostPath = 4096;

// Resolves a DOS name into a NUL-terminated host path. A component that matches nothing is kept
// as written (a new file gets its name as given; opening a missing file then fails). False
// when the name is empty, holds a NUL or does not fit.
[[nodiscard]] bool resolve_dos_name(std::string_view name, std::span<char, MaxHostPath> path);

class TextFile {
  public:
    // Longest number text the number reading looks at; the rest of a longer one is skipped.
    static constexpr int MaxNumberText = 64;

    TextFile() = default;
    ~TextFile() { close(); }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Opens an existing file (not a directory) for reading from its start.
    [[nodiscard]] bool open_for_reading(std::string_view dos_name);
    // Creates the file for writing, emptying it when it exists.
    [[nodiscard]] bool open_for_writing(std::string_view dos_name);
    [[nodiscard]] bool is_open() const { return m_fd >= 0; }
    // The open file's descriptor, -1 when closed (a debugger names the file from it).
    [[nodiscard]] int descriptor() const { return m_fd; }

    // Writes what is buffered and closes the file. Safe on a closed file.
    void close();
    // Writes what is buffered; the file stays open.
    void flush();

    // The rest of the current line (at most 255 characters; the rest of a longer line is
    // skipped), then the position moves to the start of the next line. False at the end of
    // the data, with the line empty.
    bool read_line(ShortText& line);

    // Skips every character of code 32 or less, then takes the characters up to the next one
    // (the first MaxNumberText of them are kept), then moves to the start of the line after
    // the one the text ended in. False at the end of the data, with the text empty.
    bool read_word_and_skip_line(ShortText& word);

    // Writes the text and CR LF.
    void write_line(std::string_view text);

  private:
    static constexpr std::size_t BufferSize = 4096;
    static constexpr int EndOfData = -1;

    // The next byte, or EndOfData. A byte that waits in the buffer is taken inline; the rest
    // (the end, a refill, the character 26) is the work of peek_byte_beyond_buffer.
    [[nodiscard]] int peek_byte()
    {
        if (!m_ended && !m_writing && m_fd >= 0 && m_at < m_used) [[likely]] {
            auto c = static_cast<unsigned char>(m_buffer[m_at]);
            if (c != 26)
                return c;
        }
        return peek_byte_beyond_buffer();
    }
    [[nodiscard]] int peek_byte_beyond_buffer();
    void take_byte() { ++m_at; }
    // Moves past the line end whose first character (CR or LF) is next.
    void take_line_end();
    void skip_to_next_line();
    void put(std::string_view bytes);

    int m_fd = -1;
    bool m_writing = false;
    bool m_waits = false;   // reading something that is not a plain file: waits poll first
    bool m_ended = false;   // the character 26, the physical end or a read failure was met
    bool m_failed = false;  // a write failed: later output is dropped
    std::size_t m_at = 0;   // reading: next byte; writing: unused
    std::size_t m_used = 0; // reading: bytes in the buffer; writing: bytes waiting
    std::array<char, BufferSize> m_buffer{};
};

} // namespace orvan::platform
