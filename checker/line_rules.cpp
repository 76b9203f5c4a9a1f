/*
 * Runs the translator on one source line and flattens what it reports into a LineOutcome.
 * TranslateLine answers in two ways: generated items, which the sink collects, and reports about
 * the rules, which the sink writes straight into the outcome. RunLineRules then reads the items
 * for slots, depths and bounds. The translation state carries labels and open loops from line to
 * line, so the lines must be passed in source order with the same RuleState.
 */
#include "line_rules.h"

#include "runtime/base/text_rules.h"
#include "translator/generated_items.h"

#include <vector>

namespace orvan::check {
namespace {

// Takes down what TranslateLine reports of one line.
class RecordingSink : public ItemSink {
  public:
    // Keeps a reference, so the outcome has to outlive the sink.
    explicit RecordingSink(LineOutcome& out) : m_out(out) {}

    void put(const GeneratedItem& item) override { items.push_back(item); }
    void label_refused(const ShortText& /*name*/) override { m_out.label_refused = true; }
    void bound_faulted(std::string_view bound, const ShortText& text, RuntimeErrorCode code) override
    {
        // Appended in the order reported, so the list keeps the order of evaluation.
        m_out.faulted.push_back({bound, text, code});
    }
    void loop_cut(const LoopCut& cut) override
    {
        // The texts as cut, before evaluation; the values come later from the LoopHead item.
        m_out.loop_variable = cut.variable;
        m_out.has_to = cut.has_to;
        m_out.start_text = cut.start;
        m_out.limit_text = cut.limit;
        m_out.step_text = cut.step;
    }
    void rule_met(const RuleMet& met) override
    {
        // A rule can be met without firing, for example a FOR with too many loops open. The text
        // it saw is recorded either way, and for loops the missing effect sets the refused or
        // unmatched flag. A label is marked as made only when its item is found.
        switch (met.rule) {
        case LineRule::Label:
            m_out.label_seen = met.seen;
            m_out.label_name = met.taken;
            return;
        case LineRule::Jump:
            m_out.jump = true;
            m_out.jump_seen = met.seen;
            m_out.jump_target = met.taken;
            return;
        case LineRule::CountedLoop:
            m_out.for_seen = met.seen;
            m_out.loop_refused = !met.fires;
            return;
        case LineRule::LoopEnd:
            m_out.next_seen = met.seen;
            m_out.next_unmatched = !met.fires;
            return;
        case LineRule::RepeatLoop:
            m_out.repeat_seen = met.seen;
            m_out.repeat_refused = !met.fires;
            return;
        case LineRule::RepeatEnd:
            m_out.end_repeat_seen = met.seen;
            m_out.end_repeat_unmatched = !met.fires;
            return;
        }
    }

    // Gives the first item of the kind, or null. The pointer goes into the vector, so it must not
    // be kept across another put.
    [[nodiscard]] const GeneratedItem* find(ItemKind kind) const
    {
        for (const GeneratedItem& item : items)
            if (item.kind == kind)
                return &item;
        return nullptr;
    }

    std::vector<GeneratedItem> items;

  private:
    LineOutcome& m_out;
};

} // namespace

LineOutcome RunLineRules(RuleState& rules, const ShortText& source_line)
{
    TranslationState& state = rules.translation;
    LineOutcome out;
    // Returns before the translator is called, so a blank line leaves the state untouched and its
    // outcome holds defaults.
    if (IsBlank(source_line)) {
        out.blank = true;
        return out;
    }
    // A separate copy for the checker's own look at the line; the translator below gets the line
    // as written.
    ShortText line = UpperOutsideQuotes(source_line);
    int blanks = 0;
    // Strips blanks only. A leading tab stays in the prepared text.
    while (blanks < line.length() && line[blanks] == ' ')
        ++blanks;
    line.erase(0, blanks);
    out.prepared = line;

    RecordingSink sink(out);
    TranslateLine(state, source_line, sink);

    if (const GeneratedItem* label = sink.find(ItemKind::Label)) {
        out.label = true;
        out.label_slot = label->number;
    }
    // If the jump rule was met but produced no item, jump_slot stays -1, which later marks the
    // jump as dropped.
    if (const GeneratedItem* jump = sink.find(ItemKind::Jump))
        out.jump_slot = jump->number;
    if (const GeneratedItem* head = sink.find(ItemKind::LoopHead)) {
        out.loop_head = true;
        out.loop_depth = static_cast<std::int16_t>(head->number);
        out.start = static_cast<std::int32_t>(head->start);
        out.limit = static_cast<std::int32_t>(head->limit);
        // The step is taken from the state, not from the item, and has to be read now, before
        // another FOR is translated.
        out.step = state.StepValue;
    }
    if (const GeneratedItem* end = sink.find(ItemKind::LoopEnd)) {
        out.loop_end = true;
        out.closed_depth = static_cast<std::int16_t>(end->number);
    }
    if (const GeneratedItem* head = sink.find(ItemKind::RepeatHead)) {
        out.repeat_head = true;
        out.repeat_depth = static_cast<std::int16_t>(head->number);
    }
    if (const GeneratedItem* end = sink.find(ItemKind::RepeatEnd)) {
        out.repeat_end = true;
        out.closed_repeat_depth = static_cast<std::int16_t>(end->number);
    }
    // Present when the line is left to the runtime as a statement; the text is the one the
    // translator hands over.
    if (const GeneratedItem* call = sink.find(ItemKind::StatementCall)) {
        out.statement = true;
        out.statement_text = call->text;
    }
    return out;
}

} // namespace orvan::check
