/*
 * Decides at each line start whether the program halts, and remembers how it is to go on.
 * line_starts records the line and lets should_stop fill a StopEvent; stop then passes the event
 * to the front end and stores the Resume it returns, which steers the next decisions. An interrupt
 * enters through stop_in_place and shares only that last part. A false result from line_starts
 * means the user chose to quit.
 */
#include "debug_session.h"

#include "debug_view.h"
#include "runtime/base/program_exit.h"
#include "runtime/base/text_rules.h"
#include "runtime/shell/program_startup.h"
#include "runtime/vars/variable_store.h"

#include <algorithm>

namespace orvan {

std::string ConditionFailureText(const StopEvent::ConditionFailure& failure)
{
    // The closing words describe what should_stop does: a condition that fails to evaluate counts
    // as met.
    return "breakpoint " + std::to_string(failure.id) + ": the condition '" + failure.condition +
           "' cannot be evaluated: " + failure.message + "; the breakpoint stops here every time";
}

// Both tables have one slot more than there are lines, so they are indexed by the line number
// counted from 1; slot 0 stays unused.
DebugSession::DebugSession(const LoadedProgram& program, DebugFrontEnd& front_end, bool stop_on_entry)
    : m_program(program), m_front_end(front_end), m_nesting(NestLoops(program)),
      m_has_statement(program.line_at.size() + 1, 0), m_breakpoints_on(program.line_at.size() + 1, 0),
      m_entry(stop_on_entry)
{
    for (const Step& step : program.steps)
        if (step.source_line > 0 && static_cast<std::size_t>(step.source_line) < m_has_statement.size())
            m_has_statement[static_cast<std::size_t>(step.source_line)] = 1;
}

std::string_view DebugSession::line_text(std::int32_t line) const
{
    if (line < 1 || line > line_count())
        return {};
    auto index = static_cast<std::size_t>(line - 1);
    return m_program.text(m_program.line_at[index], m_program.line_length[index]);
}

bool DebugSession::has_statement(std::int32_t line) const
{
    return line >= 1 && line <= line_count() && m_has_statement[static_cast<std::size_t>(line)] != 0;
}

bool DebugSession::add_breakpoint(std::int32_t line, std::string_view condition, Breakpoint& added,
                                  std::string& error)
{
    if (line < 1 || line > line_count()) {
        std::int32_t last = line_count();
        while (last > 0 && line_text(last).empty())
            --last;
        error = "no line " + std::to_string(line) + ": the program ends at line " + std::to_string(last);
        return false;
    }
    if (!has_statement(line)) {
        error = "line " + std::to_string(line) + " holds no statement";
        return false;
    }
    // Watches take ids from the same counter, and a deleted id is not given out again.
    added = Breakpoint{m_next_id++, line, std::string(condition), {}};
    m_breakpoints.push_back(added);
    // A count, not a flag, as one line can hold several breakpoints. Each change to m_breakpoints
    // has to be matched here, or should_stop skips the line or searches it in vain.
    ++m_breakpoints_on[static_cast<std::size_t>(line)];
    return true;
}

bool DebugSession::add_label_breakpoint(std::string_view label, std::string_view condition, Breakpoint& added,
                                        std::string& error)
{
    std::string name(UpperOutsideQuotes(ShortText(label)).view());
    auto found = std::find_if(m_program.labels.begin(), m_program.labels.end(),
                              [&](const LoadedProgram::Label& candidate) { return candidate.name == name; });
    if (found == m_program.labels.end()) {
        error = "no label " + name;
        return false;
    }
    // The target is an index into the steps; a label after the last statement points past their
    // end.
    if (static_cast<std::size_t>(found->target) >= m_program.steps.size()) {
        error = "label " + name + " is followed by no statement";
        return false;
    }
    if (!add_breakpoint(m_program.steps[static_cast<std::size_t>(found->target)].source_line, condition,
                        added, error))
        return false;
    // add_breakpoint has just appended the new entry, so it is the last one. The caller's copy is
    // separate and needs the label too.
    m_breakpoints.back().label = name;
    added.label = name;
    return true;
}

bool DebugSession::delete_breakpoint(int id)
{
    auto found = std::find_if(m_breakpoints.begin(), m_breakpoints.end(),
                              [&](const Breakpoint& breakpoint) { return breakpoint.id == id; });
    if (found == m_breakpoints.end())
        return false;
    // Done before the erase, which makes the iterator invalid.
    --m_breakpoints_on[static_cast<std::size_t>(found->line)];
    m_breakpoints.erase(found);
    return true;
}

void DebugSession::delete_breakpoints()
{
    m_breakpoints.clear();
    std::fill(m_breakpoints_on.begin(), m_breakpoints_on.end(), 0);
}

DebugSession::AddedWatch DebugSession::add_watch(std::string_view name)
{
    AddedWatch added{m_next_id++, StoreName(name)};
    // The present value is the starting point, so only later changes cause a stop.
    m_watches.push_back({added.id, added.name, ShownStoreValue(added.name)});
    return added;
}

std::vector<DebugSession::LoopState> DebugSession::loops_here() const
{
    std::vector<LoopState> states;
    for (std::int32_t index : m_nesting.around(m_line)) {
        const LoadedProgram::Loop& loop = m_program.loops[static_cast<std::size_t>(index)];
        states.push_back(
            {loop.counted, loop.head_line,
             loop.counted ? ForLoopIndex[static_cast<std::size_t>(loop.depth)] : std::int16_t{0}});
    }
    return states;
}

// Pause, watches and breakpoints are all checked even when one has already decided to stop, so the
// event lists everything that happened. The reason is the first that applies in that order: a
// watched change on a breakpoint line is reported as Watch. Entry and stepping count only when
// none of these did.
bool DebugSession::should_stop(const Step& step, StopEvent& event)
{
    bool stop = false;
    if (m_front_end.pause_wanted(*this)) {
        event.reason = StopReason::Pause;
        stop = true;
    }
    // Compared as shown: a number saved for the first time as 0 has not changed.
    for (Watch& watch : m_watches) {
        std::string now = ShownStoreValue(watch.name);
        if (now != watch.value) {
            event.changes.push_back({watch.id, watch.name, watch.value, now});
            // Taken over at once, so each change is reported a single time.
            watch.value = now;
            if (!stop)
                event.reason = StopReason::Watch;
            stop = true;
        }
    }
    if (m_breakpoints_on[static_cast<std::size_t>(m_line)] > 0) {
        for (Breakpoint& breakpoint : m_breakpoints) {
            if (breakpoint.line != m_line)
                continue;
            std::string error;
            // A failed condition stops every time, but failure_told lets its message through just
            // once for each breakpoint.
            if (breakpoint.condition.empty() || ConditionHoldsNow(breakpoint.condition, error) ||
                !error.empty())
                event.breakpoints.push_back(breakpoint.id);
            if (!error.empty() && !breakpoint.failure_told) {
                breakpoint.failure_told = true;
                event.condition_failures.push_back({breakpoint.id, breakpoint.condition, error});
            }
        }
        if (!event.breakpoints.empty() && !stop) {
            event.reason = StopReason::Breakpoint;
            stop = true;
        }
    }
    if (stop)
        return true;
    // Still set only until the first stop of any kind, so a breakpoint on the first line replaces
    // the entry stop instead of adding a second one.
    if (m_entry) {
        event.reason = StopReason::Entry;
        return true;
    }
    if (m_mode == Resume::Step)
        return true;
    if (m_mode == Resume::Next) {
        // The passes of a loop that the line itself opens start on it again, after its first
        // step: they belong to the step.
        int depth = m_nesting.depth(m_line);
        // With m_next_depth 1, a line at depth 2 runs on and one at depth 0 stops. At depth 1 any
        // other line stops, while the starting line stops again only on a step that has
        // starts_line set.
        return depth < m_next_depth || (depth == m_next_depth && (m_line != m_next_from || step.starts_line));
    }
    return false;
}

bool DebugSession::line_starts(const Step& step)
{
    if (m_detached)
        return true;
    // Recorded even when nothing stops here, since stop_in_place and loops_here work from it.
    m_line = step.source_line;
    // Guards the table lookups in should_stop; a negative line becomes a huge index and is caught
    // as well.
    if (static_cast<std::size_t>(m_line) >= m_has_statement.size())
        return true;
    StopEvent event;
    event.line = m_line;
    if (!should_stop(step, event))
        return true;
    return stop(event);
}

// Skips should_stop, so watch changes wait for the next line start. False means the session is
// detached and no stop took place.
bool DebugSession::stop_in_place()
{
    if (m_detached)
        return false;
    StopEvent event;
    event.reason = StopReason::Pause;
    event.line = m_line;
    // Quit cannot be passed on through this result, so the program is ended here.
    if (!stop(event))
        ExitProgram(0);
    return true;
}

bool DebugSession::stop(const StopEvent& event)
{
    m_entry = false;
    m_mode = m_front_end.stopped(*this, event);
    switch (m_mode) {
    case Resume::Quit:
        return false;
    case Resume::Detach:
        // From now on line_starts and stop_in_place return at once, so breakpoints and watches no
        // longer have any effect.
        m_detached = true;
        break;
    case Resume::Next:
        // The line and its depth are what should_stop measures later lines against while the mode
        // is Next.
        m_next_from = m_line;
        m_next_depth = m_nesting.depth(m_line);
        break;
    case Resume::Continue:
    case Resume::Step:
        break;
    }
    return true;
}

} // namespace orvan
