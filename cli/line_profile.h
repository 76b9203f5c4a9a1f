#pragma once
// The profile of a run: for each source line, how often it started and the time from its
// start to the start of the next line, which is the time spent in it (a loop's FOR line
// starts once on entry and once for every further pass). Written at the end of the program,
// however it ends, as a table sorted by time, or as folded stacks for flame-graph tools: the
// program, the loops around the line, the line itself, and its time in nanoseconds.

#include "program_runner.h"

#include <chrono>
#include <cstdint>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif
#include <cstdio>
#include <string>
#include <vector>

namespace orvan {

enum class ProfileFormat { Table, Folded };

// The profile's clock: the processor's time-stamp counter where there is one (a few cycles to
// read, against tens of nanoseconds for the system clock, which would double the cost of a
// tight loop), converted to nanoseconds by the system clock's time over the whole run.
inline std::uint64_t ProfileTicks()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

class LineProfile final : public LineObserver {
  public:
    explicit LineProfile(const LoadedProgram& program);

    bool line_starts(const Step& step) override
    {
        std::uint64_t now = ProfileTicks();
        m_ticks[static_cast<std::size_t>(m_current)] += now - m_since;
        m_since = now;
        m_current = step.source_line;
        ++m_count[static_cast<std::size_t>(m_current)];
        return true;
    }

    void steps_ended() override { stop(); }

    // Charges the line that runs now up to this moment (the program's end); once stopped, the
    // profile stays as it is.
    void stop();

    // The lines that ran, sorted by time (the most first, then by line), at most `limit` of
    // them (0: all), under a heading that gives the total.
    [[nodiscard]] std::string table(std::size_t limit) const;
    [[nodiscard]] std::string folded() const;

  private:
    struct Entry {
        std::int32_t line;
        std::uint64_t count;
        std::int64_t nanoseconds;
    };
    [[nodiscard]] std::vector<Entry> by_time() const;
    [[nodiscard]] std::string_view line_text(std::int32_t line) const;

    const LoadedProgram& m_program;
    // By line; index 0 gathers the time before the first line.
    std::vector<std::uint64_t> m_count;
    std::vector<std::uint64_t> m_ticks;
    std::int32_t m_current = 0;
    std::uint64_t m_since;
    // The run's span on both clocks, for the nanoseconds of a tick.
    std::uint64_t m_start_ticks;
    std::chrono::steady_clock::time_point m_start;
    double m_nanoseconds_per_tick = 0;
};

// Watches the run with a profile and writes it when the program ends, whatever ends it: the
// first `StderrLines` lines of the table on standard error, and the whole profile in the format
// to the file when one is named. Call before the program starts, so the profile is written
// after the display has given the screen back.
inline constexpr std::size_t StderrLines = 20;
LineObserver& StartLineProfile(const LoadedProgram& program, const std::string& file, ProfileFormat format);

} // namespace orvan
