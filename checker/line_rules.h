#pragma once
// What the translator makes of each source line, as the checker needs to know it: which
// keyword rules fire (label, jump, counted loop and its end, repeat loop and its end), the
// label table and loop depths they leave, and the statement text that reaches the runtime.
//
// All of it comes from TranslateLine: its generated items give the label slots, jump targets,
// loop depths and bounds, and its reports give the text each rule saw (to tell a keyword
// inside a word or a quoted text from one that begins the line), the counted loop's cut into
// bound texts and the bounds whose evaluation faulted. A faulted bound is taken as 0, as the
// translator takes it when it goes on to find the other faults.

#include "runtime/base/short_text.h"
#include "translator/translate_line.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace orvan::check {

// A FOR bound whose evaluation faulted: "step", "start" or "limit", its text and the
// run-time error (200, 205 or 207).
struct FaultedBound {
    std::string_view bound;
    ShortText text;
    RuntimeErrorCode code;
};

struct RuleState {
    TranslationState translation;
};

// What the rules did with one line. Texts are the line as each rule received it, so the
// checker can tell where the keyword that fired stood.
struct LineOutcome {
    ShortText prepared; // upper-cased outside quotes, leading blanks removed
    bool blank = false;

    bool label = false;
    bool label_refused = false; // the table was full
    ShortText label_seen;       // the text the label rule saw
    ShortText label_name;
    std::int32_t label_slot = -1;

    bool jump = false;
    ShortText jump_seen;
    ShortText jump_target;
    std::int32_t jump_slot = -1; // -1: nothing generated, the jump is lost

    bool loop_head = false;
    bool loop_refused = false; // FOR met with 52 loops open
    ShortText for_seen;
    ShortText loop_variable;
    ShortText start_text, limit_text, step_text; // the bound texts before evaluation
    bool has_to = false;
    std::int32_t start = 0, limit = 0, step = 0;
    std::vector<FaultedBound> faulted; // in the order of evaluation: step, start, limit
    std::int16_t loop_depth = -1;

    bool loop_end = false;
    ShortText next_seen;
    std::int16_t closed_depth = -1;
    bool next_unmatched = false; // NEXT with no loop open

    bool repeat_head = false;
    bool repeat_refused = false; // REPEAT met with 23 loops open
    ShortText repeat_seen;
    std::int16_t repeat_depth = -1;

    bool repeat_end = false;
    ShortText end_repeat_seen;
    std::int16_t closed_repeat_depth = -1;
    bool end_repeat_unmatched = false;

    // No rule handled the line: this text is handed to ExecuteCommand.
    bool statement = false;
    ShortText statement_text;
};

// Applies the rules to one source line (at most 255 characters).
[[nodiscard]] LineOutcome RunLineRules(RuleState& state, const ShortText& line);

} // namespace orvan::check
