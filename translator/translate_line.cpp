/*
 * Turns source lines, one at a time, into generated items that go to an ItemSink. TranslateLine
 * upper-cases a line, strips its leading blanks and offers it to the rules; a rule may cut the
 * line and the next one tests what is left, so one line can set off several rules. The rules share
 * the TranslationState: the label table, the loop depths and the values of the last FOR. A line
 * that no rule has marked in LineHandled goes out as a statement call.
 */
#include "translate_line.h"

#include "runtime/base/arithmetic_fault.h"
#include "runtime/base/numbers.h"
#include "runtime/base/text_rules.h"
#include "runtime/eval/evaluate.h"

namespace orvan {
namespace {

// Removes everything up to and including the first occurrence of keyword (which must occur).
void drop_through(ShortText& text, std::string_view keyword)
{
    // The position is used unchecked, so the caller must have tested contains for the same
    // keyword, as TranslateLine does.
    int at = text.find(keyword);
    text.erase(0, at + static_cast<int>(keyword.size()));
}

ShortText decimal(std::int64_t value)
{
    char buffer[24];
    int length = WriteDecimal(value, buffer);
    return ShortText(std::string_view(buffer, static_cast<std::size_t>(length)));
}

// A FOR bound, rounded, evaluated with its faults captured so that the sink decides what a
// fault means.
std::int32_t bound_value(std::string_view bound, const ShortText& text, ItemSink& sink)
{
    std::int32_t value = 0;
    int fault = 0;
    {
        // The capture ends with this block, before the sink is told of a fault, so it covers only
        // the evaluation and the rounding.
        FaultCapture capture;
        value = RoundToInt32(Evaluate(text));
        fault = capture.code();
    }
    if (fault == 0)
        return value;
    sink.bound_faulted(bound, text, static_cast<RuntimeErrorCode>(fault));
    return 0;
}

void put(ItemSink& sink, ItemKind kind, std::int32_t number)
{
    GeneratedItem item;
    item.kind = kind;
    item.number = number;
    sink.put(item);
}

void put_text(ItemSink& sink, ItemKind kind, std::int32_t number, const ShortText& text)
{
    GeneratedItem item;
    item.kind = kind;
    item.number = number;
    item.text = text;
    sink.put(item);
}

void report(ItemSink& sink, LineRule rule, bool fires, const ShortText& seen, const ShortText& taken = {})
{
    RuleMet met;
    met.rule = rule;
    met.fires = fires;
    met.seen = seen;
    met.taken = taken;
    sink.rule_met(met);
}

void label_rule(TranslationState& state, ShortText& line, ItemSink& sink)
{
    ShortText seen = line;
    drop_through(line, "LABEL");
    TrimSpaces(line);
    report(sink, LineRule::Label, true, seen, line);
    // LabelCount is the index of the last label, -1 for none. At 176 the next label still gets
    // slot 177; at 177 the table is full.
    if (state.LabelCount + 1 < LabelSlots) {
        ++state.LabelCount;
        state.LabelTable[static_cast<std::size_t>(state.LabelCount)] = line;
        put_text(sink, ItemKind::Label, state.LabelCount, line);
    } else {
        // The program has no label beyond the table; the line is dropped like a label line.
        sink.label_refused(line);
    }
    state.LineHandled = true;
}

void jump_rule(TranslationState& state, ShortText& line, ItemSink& sink)
{
    ShortText seen = line;
    drop_through(line, "GOTO");
    TrimSpaces(line);
    report(sink, LineRule::Jump, true, seen, line);
    if (!line.empty()) {
        // The first label that contains the target, not the one equal to it.
        for (std::int32_t slot = 0; slot <= state.LabelCount; ++slot) {
            // With START10 in slot 0 and START1 in slot 1, GOTO START1 jumps to slot 0. A match
            // clears the line, so the later rules find no keyword in the target's name.
            if (state.LabelTable[static_cast<std::size_t>(slot)].contains(line.view())) {
                put(sink, ItemKind::Jump, slot);
                line.clear();
                break;
            }
        }
    }
    state.LineHandled = true;
}

// Cuts the line first and evaluates afterwards. FOR I = 1 TO 10 STEP 2 gives the variable I, the
// start 1, the limit 10 and the step 2; StepText then becomes "1", the step less one. What follows
// TO stays in line for the later rules.
void for_rule(TranslationState& state, ShortText& line, ItemSink& sink)
{
    report(sink, LineRule::CountedLoop, true, line);
    drop_through(line, "FOR");
    int to = line.find("TO");
    state.StartText = to >= 0 ? line.left(to) : ShortText();
    ++state.ForDepth;

    state.LoopVariable.clear();
    if (int equals = line.find('='); equals >= 0) {
        state.LoopVariable = line.left(equals);
        for (int i = 0; i < state.LoopVariable.length(); ++i)
            state.LoopVariable[i] = UpperLetter(state.LoopVariable[i]);
        TrimSpaces(state.LoopVariable);
        if (int start_equals = state.StartText.find('='); start_equals >= 0)
            state.StartText.erase(0, start_equals + 1);
    }

    // Without a TO only the first character goes.
    line.erase(0, to >= 0 ? to + 2 : 1);
    state.LimitText = line;
    state.StepText = ShortText("1");
    if (int step = state.LimitText.find("STEP"); step >= 0) {
        state.StepText = state.LimitText.substr(step + 4);
        state.LimitText.truncate(step);
    }
    // The sink gets the texts as they were cut, before the decimal values overwrite them below.
    LoopCut cut;
    cut.variable = state.LoopVariable;
    cut.has_to = to >= 0;
    cut.start = state.StartText;
    cut.limit = state.LimitText;
    cut.step = state.StepText;
    sink.loop_cut(cut);

    // The step first, then the start, then the limit: the order in which they are evaluated.
    state.StepValue = bound_value("step", state.StepText, sink);
    // Widened before the subtraction, since the smallest 32-bit step less one would overflow. A
    // step of 3 gives 2, the default step gives 0.
    std::int64_t amount = static_cast<std::int64_t>(state.StepValue) - 1;
    state.StepText = decimal(amount);
    state.StartValue = bound_value("start", state.StartText, sink);
    state.LimitValue = bound_value("limit", state.LimitText, sink);
    // The bounds alone decide, not the sign of the step: 10 TO 1 runs downward, 5 TO 5 upward.
    state.Downward = state.LimitValue < state.StartValue;
    state.StartText = decimal(state.StartValue);
    state.LimitText = decimal(state.LimitValue);

    GeneratedItem head;
    head.kind = ItemKind::LoopHead;
    head.number = state.ForDepth;
    head.start = state.StartValue;
    head.limit = state.LimitValue;
    head.downward = state.Downward;
    sink.put(head);
    put(sink, ItemKind::CounterText, state.ForDepth);
    if (!state.LoopVariable.empty())
        put_text(sink, ItemKind::CounterSave, state.ForDepth, state.LoopVariable);
    put_text(sink, ItemKind::CounterSave, state.ForDepth, ShortText("INDEX"));

    state.Indent = ShortText("    ");
    state.LineHandled = true;
}

void next_rule(TranslationState& state, ItemSink& sink)
{
    GeneratedItem end;
    end.kind = ItemKind::LoopEnd;
    end.number = state.ForDepth;
    end.downward = state.StartValue > state.LimitValue;
    // The limit field of a LoopEnd item carries the step less one, not a bound: after STEP 3 it is
    // 2.
    end.limit = static_cast<std::int64_t>(state.StepValue) - 1;
    sink.put(end);
    --state.ForDepth;
    state.Indent = ShortText("  ");
    state.LineHandled = true;
}

void repeat_rule(TranslationState& state, ItemSink& sink)
{
    ++state.RepeatDepth;
    put(sink, ItemKind::RepeatIndexSave, state.RepeatDepth);
    put(sink, ItemKind::QuitFlagClear, state.RepeatDepth);
    put(sink, ItemKind::RepeatHead, state.RepeatDepth);
    state.LineHandled = true;
}

void end_repeat_rule(TranslationState& state, ItemSink& sink)
{
    // The first two items need the depth of the loop being closed, the last one that of the loop
    // around it, which is -1 when the outermost loop ends.
    std::int16_t depth = state.RepeatDepth;
    put(sink, ItemKind::RepeatIndexSave, depth);
    put(sink, ItemKind::RepeatEnd, depth);
    state.RepeatDepth = static_cast<std::int16_t>(depth - 1);
    put(sink, ItemKind::RepeatIndexSave, depth - 1);
    state.LineHandled = true;
}

} // namespace

bool IsBlank(const ShortText& line)
{
    for (char c : line.view())
        if (c != ' ')
            return false;
    return true;
}

void StartTranslation(TranslationState& state, ItemSink& sink)
{
    // Only the label count is reset. The loop depths and the last FOR stay, so a new translation
    // needs a fresh state.
    state.LabelCount = -1;
    put(sink, ItemKind::FirstStatement, 0);
}

void TranslateLine(TranslationState& state, const ShortText& source_line, ItemSink& sink)
{
    if (IsBlank(source_line))
        return;
    ShortText line = UpperOutsideQuotes(source_line);
    int blanks = 0;
    while (blanks < line.length() && line[blanks] == ' ')
        ++blanks;
    line.erase(0, blanks);
    state.LineHandled = false;

    // The rules in their order; each sees the line as the rules before it left it.
    if (line.contains("LABEL"))
        label_rule(state, line, sink);
    if (line.contains("GOTO") && !line.contains("GOTOXY"))
        jump_rule(state, line, sink);
    // The FOR of OPEN ... FOR INPUT or FOR OUTPUT names a file mode and starts no loop.
    if (line.contains("FOR") && !line.contains("INPUT") && !line.contains("OUTPUT")) {
        // The depth is -1 outside all loops and is raised before use, so 51 is the last one given.
        // A FOR refused here does not set LineHandled and goes out as a statement call, unless
        // another rule handles the line.
        if (state.ForDepth < MaxForDepth)
            for_rule(state, line, sink);
        else
            report(sink, LineRule::CountedLoop, false, line);
    }
    if (line.contains("NEXT")) {
        bool fires = state.ForDepth >= 0;
        report(sink, LineRule::LoopEnd, fires, line);
        if (fires)
            next_rule(state, sink);
    }
    // END REPEAT contains REPEAT too; without the test for END it would open a loop before closing
    // one.
    if (line.contains("REPEAT") && !line.contains("END")) {
        bool fires = state.RepeatDepth < MaxRepeatDepth;
        report(sink, LineRule::RepeatLoop, fires, line);
        if (fires)
            repeat_rule(state, sink);
    }
    if (line.contains("END REPEAT")) {
        bool fires = state.RepeatDepth >= 0;
        report(sink, LineRule::RepeatEnd, fires, line);
        if (fires)
            end_repeat_rule(state, sink);
    }

    if (!state.LineHandled)
        put_text(sink, ItemKind::StatementCall, state.Indent.length(), line);
}

} // namespace orvan
