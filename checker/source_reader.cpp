#include "source_reader.h"

namespace orvan::check {

bool SourceReader::next(SourceLine& line)
{
    if (m_done)
        return false;
    // A plain walk: find_first_of tests every character against the set with a call of its own.
    std::size_t end = 0;
    while (end < m_rest.size() && m_rest[end] != '\r' && m_rest[end] != '\n')
        ++end;
    if (end == m_rest.size())
        end = std::string_view::npos;
    std::string_view part = m_rest.substr(0, end);
    line.text.clear();
    line.text.append(part); // cut at 255: the rest is counted, not kept
    line.length = part.size();
    m_rest.remove_prefix(part.size());
    if (end == std::string_view::npos) {
        // The last line, ended by the end of the source (empty after a final line end).
        m_done = true;
        return true;
    }
    char ending = m_rest.front();
    m_rest.remove_prefix(1);
    if (ending == '\r' && !m_rest.empty() && m_rest.front() == '\n')
        m_rest.remove_prefix(1);
    return true;
}

} // namespace orvan::check
