#pragma once
// The debugger's hold on a running program: it watches each source line start (the runner's
// line observer) and stops the program there on a breakpoint, when a watched variable has
// changed, or after a step, and hands the stop to a front end (the command prompt or the
// Debug Adapter Protocol server), which says how the program goes on.
//
// A step runs to the next line that starts. `next` runs the lines of a loop the current line
// opens, or of the loops it stands in beyond the current pass, as one step: it stops at the
// next line that starts at the same loop depth or outside (an IF runs its branch within its
// own line, so it is always one step).

#include "loop_nesting.h"
#include "program_runner.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvan {

enum class StopReason { Entry, Breakpoint, Step, Watch, Pause };

struct WatchChange {
    int id = 0; // the watch's
    std::string name;
    std::string before;
    std::string after;
};

struct StopEvent {
    StopReason reason = StopReason::Step;
    std::int32_t line = 0;
    std::vector<int> breakpoints; // the ids of those that stopped it
    std::vector<WatchChange> changes;
    // Breakpoints whose condition could not be evaluated here, told the first time only: each
    // stops the program as if its condition held.
    struct ConditionFailure {
        int id = 0;
        std::string condition;
        std::string message;
    };
    std::vector<ConditionFailure> condition_failures;
};

// What a front end tells of a condition that could not be evaluated.
[[nodiscard]] std::string ConditionFailureText(const StopEvent::ConditionFailure& failure);

enum class Resume { Continue, Step, Next, Quit, Detach };

class DebugSession;

class DebugFrontEnd {
  public:
    virtual ~DebugFrontEnd() = default;
    // The program stands before the line of the event; the answer says how it goes on.
    virtual Resume stopped(DebugSession& session, const StopEvent& event) = 0;
    // Asked at every line start while the program runs: true to stop it there.
    virtual bool pause_wanted(DebugSession&) { return false; }
};

struct Breakpoint {
    int id = 0;
    std::int32_t line = 0;
    std::string condition;     // empty: always
    std::string label;         // set when it was asked for by the label's name
    bool failure_told = false; // the condition's failure to evaluate was told
};

class DebugSession final : public LineObserver {
  public:
    DebugSession(const LoadedProgram& program, DebugFrontEnd& front_end, bool stop_on_entry);

    bool line_starts(const Step& step) override;

    // A stop where the program is, between two line starts (inside a statement's wait, at a
    // loop's jump): Ctrl-C, or a pause asked for. False when the debugger no longer follows the
    // program (its input ended); quit ends the program from here as at any other stop.
    bool stop_in_place();

    [[nodiscard]] const LoadedProgram& program() const { return m_program; }
    [[nodiscard]] std::int32_t line_count() const
    {
        return static_cast<std::int32_t>(m_program.line_at.size());
    }
    [[nodiscard]] std::string_view line_text(std::int32_t line) const;
    // The line the program stands before (0 before it started).
    [[nodiscard]] std::int32_t current_line() const { return m_line; }

    // A breakpoint on the line, or on the first statement after a label; false with the
    // reason when there is no statement to stop at.
    bool add_breakpoint(std::int32_t line, std::string_view condition, Breakpoint& added, std::string& error);
    bool add_label_breakpoint(std::string_view label, std::string_view condition, Breakpoint& added,
                              std::string& error);
    bool delete_breakpoint(int id);
    void delete_breakpoints();
    [[nodiscard]] const std::vector<Breakpoint>& breakpoints() const { return m_breakpoints; }

    // Stops when the variable's value changes; the name as a statement would save it. The
    // watch's id is taken from those of the breakpoints.
    struct AddedWatch {
        int id = 0;
        std::string name; // normalised
    };
    AddedWatch add_watch(std::string_view name);
    void delete_watches() { m_watches.clear(); }

    // The loops around the current line, outermost first.
    struct LoopState {
        bool counted = false;
        std::int32_t head_line = 0;
        std::int16_t counter = 0; // FOR: the pass counter
    };
    [[nodiscard]] std::vector<LoopState> loops_here() const;

  private:
    struct Watch {
        int id;
        std::string name;
        std::string value;
    };
    bool should_stop(const Step& step, StopEvent& event);
    // Asks the front end at a stop; false when the program is to end.
    bool stop(const StopEvent& event);
    bool has_statement(std::int32_t line) const;

    const LoadedProgram& m_program;
    DebugFrontEnd& m_front_end;
    LoopNesting m_nesting;
    std::vector<std::uint8_t> m_has_statement; // by line
    std::vector<int> m_breakpoints_on;         // by line: how many breakpoints
    std::vector<Breakpoint> m_breakpoints;
    int m_next_id = 1;
    std::vector<Watch> m_watches;
    std::int32_t m_line = 0;
    bool m_entry;
    bool m_detached = false;
    Resume m_mode = Resume::Continue;
    std::int32_t m_next_from = 0; // the line a `next` started on, and its loop depth
    int m_next_depth = 0;
};

} // namespace orvan
