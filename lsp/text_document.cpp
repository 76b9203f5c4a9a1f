/*
 * Keeps a UTF-8 text beside a table of the byte offsets where its lines start, and converts UTF-16
 * positions into byte offsets. The constructor and both replacing methods rebuild the whole table
 * after the text changes, so lookups by line match the current bytes. An edit resolves its two
 * positions against the old text, splices the bytes and then reindexes.
 */
#include "text_document.h"

namespace orvan::lsp {
namespace {

// The length in bytes of the UTF-8 sequence led by c (1 for a stray continuation byte, so a
// walk always moves on), and its width in UTF-16 code units.
std::size_t sequence_length(unsigned char c)
{
    if (c >= 0xF0)
        return 4;
    if (c >= 0xE0)
        return 3;
    if (c >= 0xC0)
        return 2;
    return 1;
}

std::int32_t utf16_width(std::size_t length)
{
    // Only four-byte sequences encode characters above U+FFFF, which UTF-16 writes as a surrogate
    // pair.
    return length == 4 ? 2 : 1;
}

} // namespace

TextDocument::TextDocument(std::string text) : m_text(std::move(text))
{
    index_lines();
}

void TextDocument::index_lines()
{
    m_line_starts.assign(1, 0);
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        if (m_text[i] == '\r') {
            // CR LF is one line end: "a\r\nb" gives the starts 0 and 3.
            if (i + 1 < m_text.size() && m_text[i + 1] == '\n')
                ++i;
            m_line_starts.push_back(i + 1);
        } else if (m_text[i] == '\n') {
            m_line_starts.push_back(i + 1);
        }
    }
}

std::string_view TextDocument::line(std::int32_t index) const
{
    if (index < 0 || index >= line_count())
        return {};
    std::size_t start = m_line_starts[static_cast<std::size_t>(index)];
    std::size_t end = start;
    while (end < m_text.size() && m_text[end] != '\r' && m_text[end] != '\n')
        ++end;
    // The view points into m_text, so it must not be kept across an edit.
    return std::string_view(m_text).substr(start, end - start);
}

std::size_t TextDocument::offset_of(const Position& position) const
{
    if (position.line < 0)
        return 0;
    if (position.line >= line_count())
        return m_text.size();
    std::string_view text = line(position.line);
    return m_line_starts[static_cast<std::size_t>(position.line)] + byte_of_utf16(text, position.character);
}

void TextDocument::replace(const Range& range, std::string_view text)
{
    std::size_t start = offset_of(range.start);
    std::size_t end = offset_of(range.end);
    // A reversed range is put in order, as end - start would wrap around.
    if (end < start)
        std::swap(start, end);
    m_text.replace(start, end - start, text);
    index_lines();
}

void TextDocument::replace_all(std::string text)
{
    m_text = std::move(text);
    index_lines();
}

std::int32_t utf16_column(std::string_view line, std::int32_t character_index)
{
    std::int32_t column = 0;
    std::size_t at = 0;
    for (std::int32_t i = 0; i < character_index && at < line.size(); ++i) {
        std::size_t length = sequence_length(static_cast<unsigned char>(line[at]));
        column += utf16_width(length);
        at += length;
    }
    return column;
}

std::size_t byte_of_utf16(std::string_view line, std::int32_t column)
{
    std::size_t at = 0;
    std::int32_t units = 0;
    // A column inside a surrogate pair moves past the whole character: column 1 before a four-byte
    // character gives byte 4.
    while (units < column && at < line.size()) {
        std::size_t length = sequence_length(static_cast<unsigned char>(line[at]));
        units += utf16_width(length);
        at += length;
    }
    // A sequence cut off at the line's end can carry at beyond it.
    return std::min(at, line.size());
}

std::int32_t utf16_length(std::string_view text)
{
    std::int32_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = sequence_length(static_cast<unsigned char>(text[at]));
        units += utf16_width(length);
        at += length;
    }
    return units;
}

} // namespace orvan::lsp
