#pragma once
// Reads a BASIC source line by line as the translator reads it: a line ends at CR LF, at CR
// or at LF, and a source whose last line is ended has one more (empty) line, as the
// translator's line count has. Each line is cut at 255 characters and keeps its length before
// the cut.

#include "runtime/base/short_text.h"

#include <cstddef>
#include <string_view>

namespace orvan::check {

struct SourceLine {
    ShortText text;
    std::size_t length = 0; // before the cut at 255 characters
};

class SourceReader {
  public:
    explicit SourceReader(std::string_view text) : m_rest(text) {}

    // The next line; false after the last.
    [[nodiscard]] bool next(SourceLine& line);

  private:
    std::string_view m_rest;
    bool m_done = false;
};

} // namespace orvan::check
