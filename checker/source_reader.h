#pragma once
// Reads a BASIC source line by line as the translator reads it: a line ends at CR LF, at CR
// or at LF, and a source whose last line is ended has one more (empty) line, as the
// translator's line count has. One line is held at a time, cut at 255 characters, with its
// length before the cut, so a source of any size is read in the same memory.

#include "runtime/base/short_text.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <string_view>

namespace orvan::check {

struct SourceLine {
    ShortText text;
    std::size_t length = 0; // before the cut at 255 characters
};

class SourceReader {
  public:
    // A source held in memory.
    explicit SourceReader(std::string_view text) : m_rest(text) {}
    // A source read from an open file, which stays the caller's.
    explicit SourceReader(std::FILE* file) : m_file(file) {}

    // The next line; false after the last.
    [[nodiscard]] bool next(SourceLine& line);
    // True when reading the file failed (errno tells why).
    [[nodiscard]] bool failed() const { return m_failed; }

  private:
    // Refills the rest from the file; false at its end.
    bool fill();

    std::FILE* m_file = nullptr;
    std::string_view m_rest;
    std::array<char, 1 << 16> m_buffer{};
    bool m_done = false;
    bool m_failed = false;
};

} // namespace orvan::check
