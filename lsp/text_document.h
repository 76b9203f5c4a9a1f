#pragma once
// An open document as the editor holds it: UTF-8 text, edited in place by the ranges the
// editor sends. Positions are those of the editor's protocol: a line from 0 and a column in
// UTF-16 code units; a line ends at CR LF, at CR or at LF, as the translator reads sources.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvan::lsp {

struct Position {
    std::int32_t line = 0;
    std::int32_t character = 0; // UTF-16 code units
    friend bool operator==(const Position&, const Position&) = default;
};

struct Range {
    Position start;
    Position end;
    friend bool operator==(const Range&, const Range&) = default;
};

class TextDocument {
  public:
    explicit TextDocument(std::string text = {});

    [[nodiscard]] const std::string& text() const { return m_text; }
    // Lines counted as the translator counts them: one more than the line ends.
    [[nodiscard]] std::int32_t line_count() const { return static_cast<std::int32_t>(m_line_starts.size()); }
    // The line's text without its line end; empty past the last line.
    [[nodiscard]] std::string_view line(std::int32_t index) const;

    // Replaces the text of range with text; positions past a line's end or past the last line
    // are taken as those ends, as the protocol asks.
    void replace(const Range& range, std::string_view text);
    void replace_all(std::string text);

    // The byte offset of a position, and the position of a byte offset.
    [[nodiscard]] std::size_t offset_of(const Position& position) const;

  private:
    void index_lines();

    std::string m_text;
    std::vector<std::size_t> m_line_starts;
};

// The UTF-16 column of the character with the given index (from 0, counted in characters) in
// a UTF-8 line, and the byte offset of a UTF-16 column; both stop at the line's end.
[[nodiscard]] std::int32_t utf16_column(std::string_view line, std::int32_t character_index);
[[nodiscard]] std::size_t byte_of_utf16(std::string_view line, std::int32_t column);
// The number of UTF-16 code units of a UTF-8 text.
[[nodiscard]] std::int32_t utf16_length(std::string_view text);

} // namespace orvan::lsp
