#pragma once
// The in-process runner: the generated items of a whole source lowered into a flat program
// of steps with jump targets, executed on the runtime with exactly the control flow of the
// compiled Pascal program. A translated FOR loop is Pascal's FOR over a 16-bit counter that
// the body may change: the limit is fixed on entry, the loop is skipped when the start lies
// beyond it, and after each pass the loop ends once the counter has reached or passed the
// limit, else the counter moves by one; all counter arithmetic wraps at 16 bits.

#include "runtime/shell/program_startup.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace orvan {

enum class StepKind : std::uint8_t {
    Statement,     // ExecuteCommand(text)
    Jump,          // continue at target
    ForEnter,      // skip to target when the range is empty, else counter := start -/+ 1
    ForAdvance,    // counter := counter +/- 1 (the top of every pass)
    CounterText,   // ForLoopIndexStr := the counter as decimal text
    CounterSave,   // SaveVariable(text, ForLoopIndexStr)
    CounterAdjust, // counter := counter +/- amount (the generated inc or dec)
    ForTest,       // continue at target unless the counter reached or passed the limit
    // The steps of a pass taken together, as a translation always makes them:
    ForPass,    // ForAdvance, CounterText, then CounterSave of text and of value (when present)
    ForNext,    // CounterAdjust (dec when adjust_down), then ForTest
    TextSave,   // SaveVariable(text, value)
    RepeatTest, // continue at target unless Evaluate(LoadVariable(text)) = 1
};

// The members are ordered by size, so a step takes 40 bytes rather than 48: a program has
// about one a line.
struct Step {
    std::int64_t amount = 0;
    std::int32_t target = 0;
    std::int32_t source_line = 0;
    // Texts in the program's text store.
    std::uint32_t text_at = 0;
    std::uint32_t value_at = 0;
    std::int16_t depth = 0;
    std::int16_t start = 0;
    std::int16_t limit = 0;
    StepKind kind = StepKind::Statement;
    bool downward = false;
    bool adjust_down = false; // ForNext: the generated dec
    bool starts_line = false; // the first step of its source line
    bool text_read = false;   // ForPass: a CounterSave step after it reads ForLoopIndexStr
    std::uint8_t text_length = 0;
    std::uint8_t value_length = 0;
};
static_assert(sizeof(Step) <= 40);

struct LoadedProgram {
    std::string name; // for messages
    std::vector<Step> steps;
    std::string texts;
    // The statement texts, ready to hand to ExecuteCommand without a copy; a Statement step's
    // target is its index here.
    std::vector<ShortText> statements;
    // Where each source line's text lies in texts (for --trace), indexed by line - 1.
    std::vector<std::uint32_t> line_at;
    std::vector<std::uint8_t> line_length;
    // Messages about lines that were not translated (labels beyond the table).
    std::vector<std::string> warnings;
    // For the debugger: each label with the step it stands before, in source order, and each
    // loop with the lines of its head and its end (the head line lies outside its loop).
    struct Label {
        std::string name;
        std::int32_t line = 0;
        std::int32_t target = 0;
    };
    std::vector<Label> labels;
    struct Loop {
        bool counted = false;
        std::int32_t head_line = 0;
        std::int32_t end_line = 0;
        std::int16_t depth = 0; // the counter's index (FOR) or the QUIT element (REPEAT)
    };
    std::vector<Loop> loops;
    // The size of the compiled main block in the compiler's units (see build_command.h).
    std::int64_t pascal_units = 0;

    [[nodiscard]] std::string_view text(std::uint32_t at, std::uint8_t length) const
    {
        return std::string_view(texts.data() + at, length);
    }
};

// Translates a source held in memory. False with a message when the source is too big or
// would not make a valid program (a loop closed by the wrong end, a loop never closed, FOR
// bounds outside the 16-bit counter).
bool LoadProgram(std::string_view source, LoadedProgram& program, std::string& error);

// Told of each source line as it starts to run: at the first step of the line, and at the
// first step met on another line than the last one (the next pass of a FOR loop starts on
// its FOR line, after the line's first step). Debuggers and the profile watch the run so.
class LineObserver {
  public:
    virtual ~LineObserver() = default;
    // Returning false stops the program.
    virtual bool line_starts(const Step& step) = 0;
    // The steps have run out (or were stopped); a program that ends in a statement (END,
    // STOP, a run-time error) leaves through its exit handlers instead.
    virtual void steps_ended() {}
};

struct RunOptions {
    StartOptions start;
    bool trace = false; // each executed source line to standard error
    LineObserver* observer = nullptr;
};

// Starts the runtime and runs the program; returns its exit code (0 after the last step, 1
// when the final screenshot or screen text was lost; STOP, END and run-time errors end the
// process themselves).
int RunProgram(const LoadedProgram& program, const RunOptions& options);

// Carries out a statement step; the runner hands every statement to ExecuteCommand, tests
// watch them. Returning false stops the program.
class StatementHandler {
  public:
    virtual ~StatementHandler() = default;
    virtual bool execute(const ShortText& statement) = 0;
};

// Runs the steps on a runtime that is already started.
void ExecuteSteps(const LoadedProgram& program, StatementHandler& handler, bool trace,
                  LineObserver* observer = nullptr);

// Reads a source file, or standard input for "-", within the limits (ReadNamedSource) into
// source and translates it. False with the whole line to write: "orvan: cannot read PATH: ..."
// or "PATH:LINE: error: ..." (SourceMessage).
bool LoadSourceFile(const std::string& path, std::string& source, LoadedProgram& program,
                    std::string& message);

} // namespace orvan
