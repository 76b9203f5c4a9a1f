#include "line_rules.h"

#include "runtime/base/text_rules.h"
#include "translator/generated_items.h"

#include <vector>

namespace orvan::check {
namespace {

class RecordingSink : public ItemSink {
  public:
    void put(const GeneratedItem& item) override { items.push_back(item); }
    void label_refused(const ShortText& /*name*/) override { refused = true; }

    [[nodiscard]] const GeneratedItem* find(ItemKind kind) const
    {
        for (const GeneratedItem& item : items)
            if (item.kind == kind)
                return &item;
        return nullptr;
    }

    std::vector<GeneratedItem> items;
    bool refused = false;
};

// The text after the first occurrence of keyword, which must occur.
ShortText after(const ShortText& text, std::string_view keyword)
{
    return text.substr(text.find(keyword) + static_cast<int>(keyword.size()));
}

ShortText trimmed(ShortText text)
{
    TrimSpaces(text);
    return text;
}

bool for_condition(const ShortText& text)
{
    return text.contains("FOR") && !text.contains("INPUT") && !text.contains("OUTPUT");
}

// The bound texts of a FOR line as the counted-loop rule cuts them, and what the line keeps
// for the rules after it.
void cut_for_line(const ShortText& seen, LineOutcome& out, ShortText& rest)
{
    ShortText line = after(seen, "FOR");
    int to = line.find("TO");
    out.has_to = to >= 0;
    out.start_text = to >= 0 ? line.left(to) : ShortText();
    if (int equals = line.find('='); equals >= 0) {
        out.loop_variable = line.left(equals);
        for (int i = 0; i < out.loop_variable.length(); ++i)
            out.loop_variable[i] = UpperLetter(out.loop_variable[i]);
        TrimSpaces(out.loop_variable);
        if (int start_equals = out.start_text.find('='); start_equals >= 0)
            out.start_text.erase(0, start_equals + 1);
    }
    line.erase(0, to >= 0 ? to + 2 : 1);
    rest = line;
    out.limit_text = line;
    out.step_text = ShortText("1");
    if (int step = out.limit_text.find("STEP"); step >= 0) {
        out.step_text = out.limit_text.substr(step + 4);
        out.limit_text.truncate(step);
    }
}

} // namespace

LineOutcome RunLineRules(RuleState& rules, const ShortText& source_line, const BoundEvaluator& evaluate)
{
    TranslationState& state = rules.translation;
    LineOutcome out;
    if (IsBlank(source_line)) {
        out.blank = true;
        return out;
    }
    ShortText line = UpperOutsideQuotes(source_line);
    int blanks = 0;
    while (blanks < line.length() && line[blanks] == ' ')
        ++blanks;
    line.erase(0, blanks);
    out.prepared = line;

    // Follow the text from rule to rule to know what each one saw; which rules fire, and with
    // what, comes from the translator below.
    ShortText text = line;
    if (text.contains("LABEL")) {
        out.label_seen = text;
        text = trimmed(after(text, "LABEL"));
        out.label_name = text;
    }
    bool jump_condition = text.contains("GOTO") && !text.contains("GOTOXY");
    if (jump_condition) {
        out.jump_seen = text;
        text = trimmed(after(text, "GOTO"));
        out.jump_target = text;
        for (std::int32_t slot = 0; slot <= state.LabelCount && !text.empty(); ++slot)
            if (state.LabelTable[static_cast<std::size_t>(slot)].contains(text.view()))
                text.clear();
    }
    bool for_fires = for_condition(text) && state.ForDepth < MaxForDepth;
    if (for_condition(text)) {
        out.for_seen = text;
        ShortText rest;
        cut_for_line(text, out, rest);
        if (for_fires)
            text = rest;
    }
    if (text.contains("NEXT"))
        out.next_seen = text;
    if (text.contains("REPEAT") && !text.contains("END"))
        out.repeat_seen = text;
    if (text.contains("END REPEAT"))
        out.end_repeat_seen = text;

    if (for_fires) {
        // The order in which the translator evaluates them: step, start, limit. A run-time
        // error would end the translator at this line; the checker reports it and goes on
        // as if the bounds were 0 and the step 1.
        out.step = evaluate(out.step_text);
        out.start = out.step.runtime_error ? BoundValue{} : evaluate(out.start_text);
        out.limit =
            out.step.runtime_error || out.start.runtime_error ? BoundValue{} : evaluate(out.limit_text);
        if (out.step.runtime_error || out.start.runtime_error || out.limit.runtime_error) {
            // FIXME: a label on the same line (a label name holding FOR) is lost here.
            ShortText safe("FOR ");
            safe.append(out.loop_variable);
            safe.append(out.loop_variable.empty() ? " 0 TO 0" : " = 0 TO 0");
            if (text.contains("NEXT"))
                safe.append(" NEXT");
            line = safe;
        }
    }

    RecordingSink sink;
    TranslateLine(state, line, sink);

    if (const GeneratedItem* label = sink.find(ItemKind::Label)) {
        out.label = true;
        out.label_slot = label->number;
    }
    out.label_refused = sink.refused;
    if (jump_condition) {
        out.jump = true;
        if (const GeneratedItem* jump = sink.find(ItemKind::Jump))
            out.jump_slot = jump->number;
    }
    if (const GeneratedItem* head = sink.find(ItemKind::LoopHead)) {
        out.loop_head = true;
        out.loop_depth = static_cast<std::int16_t>(head->number);
        if (!out.start.runtime_error && !out.limit.runtime_error && !out.step.runtime_error) {
            out.start.value = static_cast<std::int32_t>(head->start);
            out.limit.value = static_cast<std::int32_t>(head->limit);
            out.step.value = state.StepValue;
        }
    } else if (for_condition(out.for_seen)) {
        out.loop_refused = true;
    }
    if (const GeneratedItem* end = sink.find(ItemKind::LoopEnd)) {
        out.loop_end = true;
        out.closed_depth = static_cast<std::int16_t>(end->number);
    } else if (!out.next_seen.empty()) {
        out.next_unmatched = true;
    }
    if (const GeneratedItem* head = sink.find(ItemKind::RepeatHead)) {
        out.repeat_head = true;
        out.repeat_depth = static_cast<std::int16_t>(head->number);
    } else if (!out.repeat_seen.empty()) {
        out.repeat_refused = true;
    }
    if (const GeneratedItem* end = sink.find(ItemKind::RepeatEnd)) {
        out.repeat_end = true;
        out.closed_repeat_depth = static_cast<std::int16_t>(end->number);
    } else if (!out.end_repeat_seen.empty()) {
        out.end_repeat_unmatched = true;
    }
    if (const GeneratedItem* call = sink.find(ItemKind::StatementCall)) {
        out.statement = true;
        out.statement_text = call->text;
    }
    return out;
}

} // namespace orvan::check
