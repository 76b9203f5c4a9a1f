#include "source_reader.h"

namespace orvan::check {

bool SourceReader::fill()
{
    if (!m_rest.empty())
        return true;
    if (!m_file || m_failed)
        return false;
    std::size_t got = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
    if (got < m_buffer.size() && std::ferror(m_file))
        m_failed = true;
    m_rest = std::string_view(m_buffer.data(), got);
    return got > 0;
}

bool SourceReader::next(SourceLine& line)
{
    if (m_done)
        return false;
    line.text.clear();
    line.length = 0;
    while (fill()) {
        std::size_t end = m_rest.find_first_of("\r\n");
        std::string_view part = m_rest.substr(0, end);
        line.text.append(part); // cut at 255: the rest is counted, not kept
        line.length += part.size();
        m_rest.remove_prefix(part.size());
        if (end == std::string_view::npos)
            continue;
        char ending = m_rest.front();
        m_rest.remove_prefix(1);
        // CR LF is one line end, also when the LF comes in the next piece of the file.
        if (ending == '\r' && fill() && m_rest.front() == '\n')
            m_rest.remove_prefix(1);
        return true;
    }
    // The last line, ended by the end of the source (empty after a final line end).
    m_done = true;
    return true;
}

} // namespace orvan::check
