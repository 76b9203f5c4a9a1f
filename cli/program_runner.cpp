#include "program_runner.h"

#include "runtime/base/executing_place.h"
#include "runtime/base/numbers.h"
#include "runtime/eval/evaluate.h"
#include "runtime/interp/execute_command.h"
#include "runtime/interp/prepared_lines.h"
#include "runtime/interp/statement_plans.h"
#include "runtime/platform/ending_signals.h"
#include "runtime/vars/variable_store.h"
#include "translator/pascal_translation.h"
#include "translator/source_messages.h"
#include "translator/translate_line.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace orvan {
namespace {

// The compiler's units per generated line; its main block holds at most about 65,500.
std::int64_t pascal_units(ItemKind kind)
{
    switch (kind) {
    case ItemKind::FirstStatement:
    case ItemKind::StatementCall:
        return 1;
    case ItemKind::CounterSave:
    case ItemKind::RepeatIndexSave:
    case ItemKind::QuitFlagClear:
    case ItemKind::LoopHead:
        return 2;
    case ItemKind::RepeatEnd:
        return 3;
    case ItemKind::CounterText:
        return 5;
    case ItemKind::Label:
    case ItemKind::Jump:
    case ItemKind::LoopEnd:
    case ItemKind::RepeatHead:
        return 0;
    }
    return 0;
}

class Lowering final : public ItemSink {
  public:
    explicit Lowering(LoadedProgram& program) : m_program(program) {}

    std::int32_t line = 0;
    bool line_started = false;
    std::string error;

    void put(const GeneratedItem& item) override
    {
        m_program.pascal_units += pascal_units(item.kind);
        if (!error.empty())
            return;
        switch (item.kind) {
        case ItemKind::FirstStatement:
            statement("DIM QUIT[23]");
            break;
        case ItemKind::StatementCall:
            statement(item.text.view());
            break;
        case ItemKind::Label:
            if (m_labels.size() <= static_cast<std::size_t>(item.number))
                m_labels.resize(static_cast<std::size_t>(item.number) + 1, -1);
            m_labels[static_cast<std::size_t>(item.number)] = next_index();
            m_last_label_target = next_index();
            m_program.labels.push_back({std::string(item.text.view()), line, next_index()});
            break;
        case ItemKind::Jump: {
            Step& step = add(StepKind::Jump);
            step.target = m_labels[static_cast<std::size_t>(item.number)];
            break;
        }
        case ItemKind::LoopHead:
            loop_head(item);
            break;
        case ItemKind::CounterText:
            // Right behind the loop head, the counter's text joins the pass step.
            if (Step* pass = last_of_line(StepKind::ForAdvance); pass && pass->depth == item.number)
                pass->kind = StepKind::ForPass;
            else
                add(StepKind::CounterText).depth = static_cast<std::int16_t>(item.number);
            break;
        case ItemKind::CounterSave: {
            Step* pass = last_of_line(StepKind::ForPass);
            if (pass && pass->text_length == 0) {
                store(item.text.view(), pass->text_at, pass->text_length);
            } else if (pass && pass->value_length == 0) {
                store(item.text.view(), pass->value_at, pass->value_length);
            } else {
                if (pass)
                    pass->text_read = true;
                Step& step = add(StepKind::CounterSave);
                step.depth = static_cast<std::int16_t>(item.number);
                store_text(step, item.text.view());
            }
            break;
        }
        case ItemKind::LoopEnd:
            loop_end(item);
            break;
        case ItemKind::RepeatIndexSave: {
            char digits[24];
            int length = WriteDecimal(item.number, digits);
            text_save("REPINDEX", std::string_view(digits, static_cast<std::size_t>(length)));
            break;
        }
        case ItemKind::QuitFlagClear:
            text_save(quit_name(item.number), "0");
            break;
        case ItemKind::RepeatHead:
            m_open.push_back(OpenLoop{false, next_index(), line, static_cast<std::int16_t>(item.number)});
            break;
        case ItemKind::RepeatEnd:
            repeat_end(item);
            break;
        }
    }

    void label_refused(const ShortText& name) override
    {
        m_program.warnings.push_back(refused_label_message(line, name));
    }

    void finish()
    {
        if (error.empty() && !m_open.empty()) {
            const OpenLoop& open = m_open.back();
            error = "line " + std::to_string(open.line) + ": the " + (open.counted ? "FOR" : "REPEAT") +
                    " loop that starts here is never closed (by " + (open.counted ? "NEXT" : "END REPEAT") +
                    ")";
        }
    }

  private:
    struct OpenLoop {
        bool counted;
        std::int32_t head; // ForEnter, or the first step of a repeat body
        std::int32_t line;
        std::int16_t depth;
    };

    void closed(const OpenLoop& open)
    {
        m_program.loops.push_back({open.counted, open.line, line, open.depth});
    }

    std::int32_t next_index() const { return static_cast<std::int32_t>(m_program.steps.size()); }

    // The last step when this line made it and it is of this kind (no label can lie between
    // the items of one line and the next item).
    Step* last_of_line(StepKind kind)
    {
        if (!line_started || m_program.steps.empty() || next_index() == m_last_label_target)
            return nullptr;
        Step& last = m_program.steps.back();
        return last.kind == kind ? &last : nullptr;
    }

    Step& add(StepKind kind)
    {
        Step& step = m_program.steps.emplace_back();
        step.kind = kind;
        step.source_line = line;
        step.starts_line = !line_started;
        line_started = true;
        return step;
    }

    void store(std::string_view text, std::uint32_t& at, std::uint8_t& length)
    {
        at = static_cast<std::uint32_t>(m_program.texts.size());
        length = static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), ShortText::Capacity));
        m_program.texts.append(text.substr(0, length));
    }
    void store_text(Step& step, std::string_view text) { store(text, step.text_at, step.text_length); }

    void statement(std::string_view text)
    {
        Step& step = add(StepKind::Statement);
        step.target = static_cast<std::int32_t>(m_program.statements.size());
        m_program.statements.emplace_back(text);
    }

    void text_save(std::string_view name, std::string_view value)
    {
        Step& step = add(StepKind::TextSave);
        store(name, step.text_at, step.text_length);
        store(value, step.value_at, step.value_length);
    }

    static std::string quit_name(std::int32_t depth) { return "QUIT[" + std::to_string(depth) + "]"; }

    static bool fits_counter(std::int64_t value) { return value >= INT16_MIN && value <= INT16_MAX; }

    void loop_head(const GeneratedItem& item)
    {
        if (!fits_counter(item.start) || !fits_counter(item.limit)) {
            error = "line " + std::to_string(line) + ": the FOR loop runs from " +
                    std::to_string(item.start) + " to " + std::to_string(item.limit) +
                    "; its counter has 16 bits, so both bounds must lie between -32768 and 32767";
            return;
        }
        std::int32_t head = next_index();
        Step& enter = add(StepKind::ForEnter);
        enter.depth = static_cast<std::int16_t>(item.number);
        enter.start = static_cast<std::int16_t>(item.start);
        enter.limit = static_cast<std::int16_t>(item.limit);
        enter.downward = item.downward;
        Step& advance = add(StepKind::ForAdvance);
        advance.depth = static_cast<std::int16_t>(item.number);
        advance.downward = item.downward;
        m_open.push_back(OpenLoop{true, head, line, static_cast<std::int16_t>(item.number)});
    }

    bool close(bool counted, std::string_view closer)
    {
        if (!m_open.empty() && m_open.back().counted == counted)
            return true;
        if (m_open.empty())
            error = "line " + std::to_string(line) + ": " + std::string(closer) + " closes no open loop";
        else
            error = "line " + std::to_string(line) + ": " + std::string(closer) + " closes the " +
                    (m_open.back().counted ? "FOR" : "REPEAT") + " loop of line " +
                    std::to_string(m_open.back().line) + ", which is not its kind of loop";
        return false;
    }

    void loop_end(const GeneratedItem& item)
    {
        if (!close(true, "NEXT"))
            return;
        OpenLoop open = m_open.back();
        m_open.pop_back();
        closed(open);
        // The generated inc or dec, then the end test of the FOR that this END closes (its
        // limit and direction). Both count on the same counter when the loops are well nested.
        const Step enter = m_program.steps[static_cast<std::size_t>(open.head)];
        std::int32_t head = open.head;
        if (enter.depth == item.number) {
            Step& next = add(StepKind::ForNext);
            next.depth = enter.depth;
            next.adjust_down = item.downward;
            next.amount = item.limit;
            next.limit = enter.limit;
            next.downward = enter.downward;
            next.target = head + 1;
        } else {
            Step& adjust = add(StepKind::CounterAdjust);
            adjust.depth = static_cast<std::int16_t>(item.number);
            adjust.downward = item.downward;
            adjust.amount = item.limit;
            Step& test = add(StepKind::ForTest);
            test.depth = enter.depth;
            test.limit = enter.limit;
            test.downward = enter.downward;
            test.target = head + 1;
        }
        m_program.steps[static_cast<std::size_t>(head)].target = next_index();
    }

    void repeat_end(const GeneratedItem& item)
    {
        if (!close(false, "END REPEAT"))
            return;
        OpenLoop open = m_open.back();
        m_open.pop_back();
        closed(open);
        Step& test = add(StepKind::RepeatTest);
        store_text(test, quit_name(item.number));
        test.target = open.head;
    }

    LoadedProgram& m_program;
    std::vector<std::int32_t> m_labels;
    std::vector<OpenLoop> m_open;
    std::int32_t m_last_label_target = -1;
};

void trace_line(const LoadedProgram& program, std::int32_t line)
{
    std::string_view text;
    if (line >= 1 && static_cast<std::size_t>(line) <= program.line_at.size())
        text = program.text(program.line_at[static_cast<std::size_t>(line - 1)],
                            program.line_length[static_cast<std::size_t>(line - 1)]);
    std::string shown;
    AppendMessageText(shown, text);
    std::fprintf(stderr, "[%d] %s\n", static_cast<int>(line), shown.c_str());
}

} // namespace

bool LoadSourceFile(const std::string& path, std::string& source, LoadedProgram& program,
                    std::string& message)
{
    std::string error;
    std::string label = SourceLabel(path);
    switch (ReadNamedSource(path, source, error)) {
    case SourceStatus::Unreadable:
        message = "orvan: cannot read " + label + ": " + error;
        return false;
    case SourceStatus::TooBig:
        message = SourceMessage(label, "error", error);
        return false;
    case SourceStatus::Read:
        break;
    }
    program.name = label;
    if (!LoadProgram(source, program, error)) {
        message = SourceMessage(label, "error", error);
        return false;
    }
    return true;
}

bool LoadProgram(std::string_view source, LoadedProgram& program, std::string& error)
{
    std::int32_t line_count = CountLinesInText(source);
    if (line_count > MaxSourceLines) {
        error = TooManyLinesMessage(line_count);
        return false;
    }
    program.steps.clear();
    program.texts.clear();
    program.statements.clear();
    // At most one statement per line, besides the first statement: no regrowth of the largest
    // part of a program.
    program.statements.reserve(static_cast<std::size_t>(line_count) + 1);
    program.line_at.clear();
    program.line_length.clear();
    program.line_at.reserve(static_cast<std::size_t>(line_count));
    program.line_length.reserve(static_cast<std::size_t>(line_count));
    program.texts.reserve(source.size()); // the lines without their ends
    program.warnings.clear();
    program.labels.clear();
    program.loops.clear();
    program.pascal_units = 0;

    // An empty source needs no file: a reader without one reads empty lines.
    LineReader reader;
    if (!source.empty()) {
        std::FILE* memory = fmemopen(const_cast<char*>(source.data()), source.size(), "rb");
        if (!memory) {
            error = std::strerror(errno);
            return false;
        }
        reader.adopt(memory);
    }

    TranslationState state;
    Lowering lowering(program);
    StartTranslation(state, lowering);
    ShortText line;
    for (std::int32_t i = 1; i <= line_count; ++i) {
        (void)reader.read_line(line);
        program.line_at.push_back(static_cast<std::uint32_t>(program.texts.size()));
        program.line_length.push_back(static_cast<std::uint8_t>(line.length()));
        program.texts.append(line.view());
        lowering.line = i;
        lowering.line_started = false;
        // A FOR bound beyond the 32-bit range is a run-time error of the translation; it
        // names this line.
        SetExecutingLine(i);
        SetExecutingStatement(&line);
        TranslateLine(state, line, lowering);
    }
    ResetExecutingPlace();
    lowering.finish();
    if (!lowering.error.empty()) {
        error = lowering.error;
        return false;
    }
    // The steps grew by doubling: while the program runs they hold only what they need.
    program.steps.shrink_to_fit();
    return true;
}

namespace {

// ForLoopIndexStr := the counter in decimal, as Pascal's str writes a 16-bit integer.
void counter_text(std::int16_t counter)
{
    ForLoopIndexStr.set_length(WriteDecimal16(counter, ForLoopIndexStr.data()));
}

// Whether a REPEAT loop's flag ends it: Evaluate(LoadVariable(name)) = 1. While plans are on,
// the two texts the translated program stores in the flag, "0" and "1", are decided without
// the evaluator, whose value for each is the number it spells.
// The flag's slot, once found, is read inline.
[[gnu::always_inline]] inline bool repeat_flag_set(RememberedSlot& slot, std::string_view name,
                                                   ShortText& text)
{
    const ShortText* remembered = RememberedValue(slot);
    const ShortText& flag = remembered ? *remembered : LoadVariable(slot, name);
    if (StatementPlansOn && flag.length() == 1 && (flag[0] == '0' || flag[0] == '1'))
        return flag[0] == '1';
    text = flag;
    return Evaluate(text) == 1;
}

// A save of the one character the slot already holds leaves the store as it was: the REPEAT
// loop's level, saved in every pass, is not written again while it stands. With plans off
// every save is made, the reference this is held to.
[[gnu::always_inline]] inline void save_text(RememberedSlot& slot, std::string_view name,
                                             std::string_view value)
{
    if (StatementPlansOn && value.size() == 1) {
        const ShortText* stored = RememberedValue(slot);
        if (stored && stored->is_character(value[0]))
            return;
    }
    SaveVariable(slot, name, value);
}

// The step loop, made with and without the trace and the observer so that the usual run pays
// nothing for them.
template <bool Trace, bool Observe>
void execute_steps(const LoadedProgram& program, StatementHandler& handler, LineObserver* observer)
{
    const Step* steps = program.steps.data();
    const auto count = static_cast<std::int32_t>(program.steps.size());
    // Every save of a step is under the same name each time: its slot is kept, for the text
    // and for the value name of the step (made once per run, before the first step).
    std::vector<std::array<RememberedSlot, 2>> remembered(program.steps.size());
    std::int32_t traced_line = -1;
    std::int32_t observed_line = -1;
    ShortText text;
    std::int32_t at = 0;
    while (at < count) {
        const Step& step = steps[at];
        SetExecutingLine(step.source_line);
        if (Trace && step.source_line > 0 && (step.starts_line || step.source_line != traced_line)) {
            trace_line(program, step.source_line);
            traced_line = step.source_line;
        }
        if (Observe) {
            if (step.source_line > 0 && (step.starts_line || step.source_line != observed_line)) {
                observed_line = step.source_line;
                if (!observer->line_starts(step))
                    break;
            }
        }
        std::array<RememberedSlot, 2>& saved = remembered[static_cast<std::size_t>(at)];
        ++at;
        std::int16_t& counter = ForLoopIndex[static_cast<std::size_t>(step.depth)];
        switch (step.kind) {
        case StepKind::Statement:
            if (!handler.execute(program.statements[static_cast<std::size_t>(step.target)]))
                at = count;
            break;
        case StepKind::Jump:
            // A loop of jumps alone reaches no other safe point: Ctrl-C is taken up here.
            if (platform::arrived_ending_signal != 0)
                platform::take_up_ending_signal();
            at = step.target;
            break;
        case StepKind::ForEnter:
            // An empty range leaves the counter as it was.
            if (step.downward ? !(step.start >= step.limit) : !(step.start <= step.limit))
                at = step.target;
            else
                counter = Low16(step.downward ? step.start + 1 : step.start - 1);
            break;
        case StepKind::ForAdvance:
            counter = Low16(step.downward ? counter - 1 : counter + 1);
            break;
        case StepKind::CounterText:
            counter_text(counter);
            break;
        case StepKind::ForPass:
            counter = Low16(step.downward ? counter - 1 : counter + 1);
            if (StatementPlansOn && !step.text_read) {
                // Nothing reads the counter's text here: the saves store the number, and its
                // text is written when something reads the slot.
                if (step.text_length > 0)
                    SaveInteger(saved[0], program.text(step.text_at, step.text_length), counter);
                if (step.value_length > 0)
                    SaveInteger(saved[1], program.text(step.value_at, step.value_length), counter);
                break;
            }
            counter_text(counter);
            if (step.text_length > 0)
                SaveVariable(saved[0], program.text(step.text_at, step.text_length), ForLoopIndexStr.view());
            if (step.value_length > 0)
                SaveVariable(saved[1], program.text(step.value_at, step.value_length),
                             ForLoopIndexStr.view());
            break;
        case StepKind::ForNext: {
            std::int64_t moved = step.adjust_down ? counter - step.amount : counter + step.amount;
            counter = Low16(static_cast<std::int32_t>(static_cast<std::uint64_t>(moved) & 0xFFFFu));
            if (step.downward ? !(counter <= step.limit) : !(counter >= step.limit))
                at = step.target;
            break;
        }
        case StepKind::CounterSave:
            SaveVariable(saved[0], program.text(step.text_at, step.text_length), ForLoopIndexStr.view());
            break;
        case StepKind::CounterAdjust: {
            // The amount may pass the 16-bit range; only its low 16 bits change the counter.
            std::int64_t moved = step.downward ? counter - step.amount : counter + step.amount;
            counter = Low16(static_cast<std::int32_t>(static_cast<std::uint64_t>(moved) & 0xFFFFu));
            break;
        }
        case StepKind::ForTest:
            if (step.downward ? !(counter <= step.limit) : !(counter >= step.limit))
                at = step.target;
            break;
        case StepKind::TextSave:
            save_text(saved[0], program.text(step.text_at, step.text_length),
                      program.text(step.value_at, step.value_length));
            break;
        case StepKind::RepeatTest:
            if (platform::arrived_ending_signal != 0)
                platform::take_up_ending_signal();
            if (!repeat_flag_set(saved[0], program.text(step.text_at, step.text_length), text))
                at = step.target;
            break;
        }
    }
    if (Observe)
        observer->steps_ended();
    SetExecutingLine(0);
}

} // namespace

void ExecuteSteps(const LoadedProgram& program, StatementHandler& handler, bool trace, LineObserver* observer)
{
    if (observer != nullptr) {
        if (trace)
            execute_steps<true, true>(program, handler, observer);
        else
            execute_steps<false, true>(program, handler, observer);
    } else if (trace) {
        execute_steps<true, false>(program, handler, observer);
    } else {
        execute_steps<false, false>(program, handler, observer);
    }
}

int RunProgram(const LoadedProgram& program, const RunOptions& options)
{
    // While plans are on, every statement of the program keeps the link to its prepared line.
    class Interpreter final : public StatementHandler {
      public:
        explicit Interpreter(const LoadedProgram& program)
            : m_first(program.statements.data()), m_links(program.statements.size())
        {
        }
        bool execute(const ShortText& statement) override
        {
            if (StatementPlansOn)
                ExecuteLinkedLine(statement, m_links[static_cast<std::size_t>(&statement - m_first)]);
            else
                ExecuteCommand(statement);
            return true;
        }

      private:
        const ShortText* m_first;
        std::vector<PreparedLink> m_links;
    } interpreter(program);
    SetProgramSourceName(program.name);
    StartProgram(options.start);
    ExecuteSteps(program, interpreter, options.trace, options.observer);
    return FinishProgram();
}

} // namespace orvan
