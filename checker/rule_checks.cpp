/*
 * Turns the outcomes of the line rules into warnings about labels, jumps and loops. check is
 * called for the lines in source order and keeps the labels, the jumps and two stacks of open
 * loops; finish comes after the last line and reports what is still open and where the jumps lead.
 * Jumps have to wait until then because the message depends on labels defined further down. Along
 * the way, the spans of lines that a loop or a backward jump repeats are passed to m_store.
 */
#include "rule_checks.h"

#include "for_checks.h"
#include "text_places.h"

#include <string_view>

namespace orvan::check {
namespace {

std::string to_string(const ShortText& text)
{
    return std::string(text.view());
}

// Where the first occurrence of a keyword stands in the text a rule saw: inside a quoted
// text, inside a longer word, after other words, or (empty) as the first word.
std::string keyword_place(std::string_view text, std::string_view keyword)
{
    // Looks at the first occurrence alone. An empty answer means that the keyword begins the text,
    // or is not in it, and nothing is to be reported.
    std::size_t at = text.find(keyword);
    if (at == std::string_view::npos)
        return {};
    // Quotes are tested before words, so that PRINT "BEFORE" is described by its quoted text and
    // not by the word BEFORE.
    if (inside_quotes(text, at))
        return "inside the quoted text " + quoted_around(text, at);
    std::string word = word_around(text, at, keyword.size());
    if (word != keyword)
        return "inside the word " + word;
    if (at > 0)
        return "after other words";
    return {};
}

// The first word of a text (up to a blank).
std::string_view first_word(std::string_view text)
{
    // Without a blank, find gives npos and substr returns the whole text.
    std::size_t end = text.find(' ');
    return text.substr(0, end);
}

} // namespace

void RuleChecks::check(std::int32_t line, const LineOutcome& out)
{
    // Warns when the keyword did not begin the text its rule saw, and returns whether it warned,
    // so that a caller can tell an accidental match from a meant one.
    auto unintended = [&](std::string_view keyword, const ShortText& seen, std::string_view becomes) {
        std::string place = keyword_place(seen.view(), keyword);
        if (place.empty())
            return false;
        m_warnings.add(line, "this line " + std::string(becomes) + ": it contains " + std::string(keyword) +
                                 " " + place);
        return true;
    };

    if (out.label) {
        unintended("LABEL", out.label_seen, "becomes a label");
        // The position in this list must equal the translator's slot number, since check_jumps
        // indexes it by slot. A label is therefore added only when the translator generated one.
        m_labels.push_back({to_string(out.label_name), line});
        if (out.label_name.empty())
            m_warnings.add(line, "a label without a name can never be jumped to");
    }
    if (out.label_refused)
        m_warnings.refuse(line, "more than 178 labels: this label is dropped");

    if (out.jump) {
        // IF X = 1 THEN GOTO TOP finds GOTO as a word of its own after others, which gets the
        // special message. On a line that is also a label the general wording is used instead.
        std::string place = keyword_place(out.jump_seen.view(), "GOTO");
        if (place == "after other words" && !out.label)
            m_warnings.add(
                line, "everything before GOTO is dropped: the jump is taken always (there is no IF ... THEN "
                      "GOTO)");
        else if (!place.empty())
            m_warnings.add(line, "this line becomes a jump: it contains GOTO " + place);
        m_jumps.push_back({to_string(out.jump_target), line, out.jump_slot});
    }

    if (out.loop_refused)
        m_warnings.refuse(line, "more than 52 nested FOR loops: this FOR is not translated");
    if (out.loop_head) {
        // An accidental FOR gets one warning and no check of its bounds, which the writer never
        // meant as such. The loop is still pushed below, because the translator has opened it.
        bool intended = !unintended("FOR", out.for_seen, "becomes a counted loop");
        if (intended)
            CheckCountedLoop(line, out, m_warnings);
        m_open_for.push_back({line, out.step, out.limit < out.start});
        // Not reset when the loop closes: it stands for the last FOR translated, whose step and
        // direction a NEXT uses.
        m_last_for = m_open_for.back();
    }

    if (out.loop_end) {
        unintended("NEXT", out.next_seen, "closes a counted loop");
        if (!m_open_for.empty()) {
            // Copied before the pop, as the reference from back would no longer be valid.
            OpenFor closed = m_open_for.back();
            m_open_for.pop_back();
            m_store.repeats(closed.line, line);
            if (closed.line != m_last_for.line &&
                (closed.step != m_last_for.step || closed.downward != m_last_for.downward))
                m_warnings.add(line, "this NEXT closes the loop of line " + std::to_string(closed.line) +
                                         " but counts with the step and direction of the FOR on line " +
                                         std::to_string(m_last_for.line) +
                                         " (a NEXT uses the last FOR translated)");
        }
    }
    // Reported only when NEXT is the first word. An unmatched NEXT inside a quoted text does no
    // harm to loops and stays silent.
    if (out.next_unmatched && first_word(out.prepared.view()) == "NEXT")
        m_warnings.add(line, "NEXT without an open FOR: the line runs as a statement and does nothing");

    if (out.repeat_refused)
        m_warnings.refuse(line, "more than 23 nested REPEAT loops: this REPEAT is not translated");
    if (out.repeat_head) {
        unintended("REPEAT", out.repeat_seen, "opens a repeat loop");
        m_open_repeat.push_back(line);
    }
    if (out.repeat_end) {
        // A line that begins with the two words is taken as meant, whatever follows them.
        if (!out.end_repeat_seen.view().starts_with("END REPEAT"))
            unintended("END REPEAT", out.end_repeat_seen, "closes a repeat loop");
        // Guards back and pop_back, which must not be called on an empty vector.
        if (!m_open_repeat.empty()) {
            m_store.repeats(m_open_repeat.back(), line);
            m_open_repeat.pop_back();
        }
    }
    if (out.end_repeat_unmatched && out.prepared.view().starts_with("END REPEAT"))
        m_warnings.add(
            line, "END REPEAT without an open REPEAT: the line runs as a statement, and its END ends the "
                  "program");
}

void RuleChecks::check_jumps()
{
    for (const JumpUse& jump : m_jumps) {
        // Handled first, because an empty target would be found in every label name below.
        if (jump.target.empty()) {
            m_warnings.add(jump.line, "GOTO without a target is dropped");
            continue;
        }
        // Two candidates for the message: the first label with exactly this name, and the first
        // one below the jump whose name contains the target.
        const LabelDef* exact = nullptr;
        const LabelDef* later = nullptr;
        for (const LabelDef& label : m_labels) {
            if (label.name == jump.target && !exact)
                exact = &label;
            if (label.line > jump.line && !later && label.name.find(jump.target) != std::string::npos)
                later = &label;
        }
        if (jump.slot >= 0) {
            const LabelDef& found = m_labels[static_cast<std::size_t>(jump.slot)];
            if (found.name != jump.target) {
                std::string text = "GOTO " + jump.target + " jumps to " + found.name + " (line " +
                                   std::to_string(found.line) +
                                   "), the first earlier label whose name contains " + jump.target;
                if (exact)
                    text += ", not to " + exact->name + " (line " + std::to_string(exact->line) + ")";
                m_warnings.add(jump.line, text);
            } else if (found.line < jump.line) {
                // The jump goes back to the label it names, so the lines between may run again; a
                // label on the jump's own line is left out.
                m_store.repeats(found.line, jump.line);
            }
            continue;
        }
        // No slot, so the jump is lost. A matching label further down explains why, and is named
        // with its line.
        if (later)
            m_warnings.add(jump.line, "GOTO " + jump.target + ": the label " + later->name +
                                          " is defined later (line " + std::to_string(later->line) +
                                          "); a jump finds only earlier labels, so this one is dropped");
        else
            m_warnings.add(jump.line, "GOTO " + jump.target + ": no label contains " + jump.target +
                                          "; the jump is dropped");
    }
}

// To be called once, after the last line; a second call would repeat the warnings.
void RuleChecks::finish()
{
    for (const OpenFor& open : m_open_for)
        m_warnings.refuse(open.line, "this FOR is never closed by a NEXT");
    for (std::int32_t open : m_open_repeat)
        m_warnings.refuse(open, "this REPEAT is never closed by an END REPEAT");
    check_jumps();
}

} // namespace orvan::check
