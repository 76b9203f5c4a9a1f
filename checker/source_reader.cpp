#include "source_reader.h"

namespace orvan::check {

bool SourceReader::next(SourceLine& line)
{
    if (m_done)
        return false;
    std::size_t end = m_rest.find_first_of("\r\n");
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
