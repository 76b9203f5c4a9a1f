#include "line_profile.h"

#include "loop_nesting.h"
#include "runtime/base/program_exit.h"
#include "runtime/platform/atomic_file.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace orvan {

LineProfile::LineProfile(const LoadedProgram& program)
    : m_program(program), m_count(program.line_at.size() + 1, 0), m_ticks(program.line_at.size() + 1, 0),
      m_since(ProfileTicks()), m_start_ticks(m_since), m_start(std::chrono::steady_clock::now())
{
}

void LineProfile::stop()
{
    if (m_current == 0)
        return;
    std::uint64_t now = ProfileTicks();
    m_ticks[static_cast<std::size_t>(m_current)] += now - m_since;
    m_since = now;
    m_current = 0;
    auto span =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m_start);
    if (now > m_start_ticks)
        m_nanoseconds_per_tick = static_cast<double>(span.count()) / static_cast<double>(now - m_start_ticks);
}

std::string_view LineProfile::line_text(std::int32_t line) const
{
    auto index = static_cast<std::size_t>(line - 1);
    return m_program.text(m_program.line_at[index], m_program.line_length[index]);
}

std::vector<LineProfile::Entry> LineProfile::by_time() const
{
    std::vector<Entry> entries;
    for (std::size_t line = 1; line < m_count.size(); ++line)
        if (m_count[line] > 0)
            entries.push_back({static_cast<std::int32_t>(line), m_count[line],
                               std::llround(static_cast<double>(m_ticks[line]) * m_nanoseconds_per_tick)});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.nanoseconds > b.nanoseconds; });
    return entries;
}

std::string LineProfile::table(std::size_t limit) const
{
    std::vector<Entry> entries = by_time();
    std::int64_t total = 0;
    for (const Entry& entry : entries)
        total += entry.nanoseconds;
    char row[400];
    std::snprintf(
        row, sizeof row, "profile of %s: %.3f ms in %zu lines%s\n", m_program.name.c_str(),
        static_cast<double>(total) / 1e6, entries.size(),
        limit > 0 && entries.size() > limit ? (", the " + std::to_string(limit) + " slowest:").c_str() : ":");
    std::string text = row;
    text += "   line        count      time ms  share  source\n";
    std::size_t shown = limit > 0 ? std::min(limit, entries.size()) : entries.size();
    for (std::size_t i = 0; i < shown; ++i) {
        const Entry& entry = entries[i];
        std::string_view source = line_text(entry.line);
        std::snprintf(
            row, sizeof row, "%7d %12llu %12.3f %5.1f%%  %.*s\n", static_cast<int>(entry.line),
            static_cast<unsigned long long>(entry.count), static_cast<double>(entry.nanoseconds) / 1e6,
            total > 0 ? 100.0 * static_cast<double>(entry.nanoseconds) / static_cast<double>(total) : 0.0,
            static_cast<int>(source.size()), source.data());
        text += row;
    }
    return text;
}

namespace {

// A frame of a folded stack: "LINE: TEXT", with the characters that separate frames and
// counts (";" and the line ends) written as ",", and blanks at its ends dropped.
std::string frame(std::int32_t line, std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::string out = std::to_string(line) + ": ";
    for (char c : text)
        out += c == ';' || c == '\n' || c == '\r' ? ',' : c;
    return out;
}

} // namespace

std::string LineProfile::folded() const
{
    LoopNesting nesting = NestLoops(m_program);
    std::vector<Entry> entries = by_time();
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.line < b.line; });
    std::string text;
    for (const Entry& entry : entries) {
        text += m_program.name;
        for (std::int32_t loop : nesting.around(entry.line)) {
            std::int32_t head = m_program.loops[static_cast<std::size_t>(loop)].head_line;
            text += ';' + frame(head, line_text(head));
        }
        text +=
            ';' + frame(entry.line, line_text(entry.line)) + ' ' + std::to_string(entry.nanoseconds) + '\n';
    }
    return text;
}

namespace {

struct ActiveProfile {
    std::unique_ptr<LineProfile> profile;
    std::string file;
    ProfileFormat format = ProfileFormat::Table;
};
ActiveProfile* active = nullptr;

void write_profile()
{
    active->profile->stop();
    std::string summary = active->profile->table(StderrLines);
    std::fwrite(summary.data(), 1, summary.size(), stderr);
    if (active->file.empty())
        return;
    std::string whole =
        active->format == ProfileFormat::Folded ? active->profile->folded() : active->profile->table(0);
    std::string error;
    if (!platform::write_file_atomically(active->file, whole, platform::FileKind::Data, error)) {
        std::fprintf(stderr, "orvan: cannot write the profile to %s: %s\n", active->file.c_str(),
                     error.c_str());
        ReportLostOutput();
    }
}

} // namespace

LineObserver& StartLineProfile(const LoadedProgram& program, const std::string& file, ProfileFormat format)
{
    static ActiveProfile profile;
    profile.profile = std::make_unique<LineProfile>(program);
    profile.file = file;
    profile.format = format;
    active = &profile;
    AddExitHandler(write_profile);
    return *profile.profile;
}

} // namespace orvan
