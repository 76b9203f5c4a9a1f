/*
 * Judges the head of one counted loop from the outcome that the line rules recorded, and adds what
 * it finds to the warnings. The checks run from the coarsest to the finest, and several of them
 * return early, because a later check would reason from values that an earlier one has shown to be
 * meaningless. The last step works out where the counter stands after its final pass, and needs
 * constant bounds within 16 bits and a positive step.
 */
#include "for_checks.h"

#include "isolated_evaluate.h"
#include "runtime/base/text_rules.h"
#include "translator/pascal_translation.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace orvan::check {
namespace {

std::string to_string(const ShortText& text)
{
    return std::string(text.view());
}

} // namespace

void CheckCountedLoop(std::int32_t line, const LineOutcome& out, Warnings& warnings)
{
    // Tested before has_to, as a variable such as TOTAL supplies a TO of its own and the bound
    // texts cut from such a line mean nothing.
    if (out.loop_variable.contains("TO")) {
        warnings.add(line, "the loop variable " + to_string(out.loop_variable) +
                               " contains TO: the bounds are taken from the wrong places");
        return;
    }
    if (!out.has_to) {
        warnings.add(line, "FOR without TO");
        return;
    }
    // orvanc names every bound that faults, in the words used here, and writes no program;
    // orvan run ends with the first one's run-time error.
    if (!out.faulted.empty()) {
        // Several bounds of one FOR can fault, and each gets its own message. The values are not
        // looked at afterwards, since a faulted bound is merely taken as 0.
        for (const FaultedBound& fault : out.faulted)
            warnings.refuse(line, faulted_bound_message(fault.bound, fault.text, fault.code) +
                                      "; orvanc writes no program and orvan run ends here");
        return;
    }
    // The texts are held by reference to the outcome, which outlives this table.
    struct Bound {
        std::string_view what;
        const ShortText& text;
        std::int32_t value;
    };
    const Bound bounds[] = {{"start", out.start_text, out.start},
                            {"limit", out.limit_text, out.limit},
                            {"step", out.step_text, out.step}};
    // Cleared when a bound is no constant or is out of range; the wrap test at the end is then
    // skipped, while the tests of the step still run.
    bool sound = true;
    for (const Bound& b : bounds) {
        // Trimmed in a copy, because the outcome is const and keeps the text as it was cut.
        ShortText text = b.text;
        TrimSpaces(text);
        // For FOR I = 1 TO N the word is N and the value shown is 0, so the reader sees what the
        // loop will really count to.
        if (std::string bad = NonConstantWord(text); !bad.empty()) {
            char value[16];
            std::snprintf(value, sizeof value, "%d", static_cast<int>(b.value));
            warnings.add(
                line, "the FOR " + std::string(b.what) + " " + to_string(text) +
                          " is not a constant: bounds are computed when the program is translated, where " +
                          (bad == "RANDOM" ? std::string("RANDOM is drawn once")
                           : bad == "\""   ? std::string("a text has no value")
                                           : bad + " has no value") +
                          " (it gives " + value + ")");
            sound = false;
        }
        // The step is exempt: it is not a position of the counter, and its effect is tested by the
        // wrap check below.
        if (b.what != "step" && (b.value < -32768 || b.value > 32767)) {
            warnings.refuse(line, "the FOR " + std::string(b.what) + " " + std::to_string(b.value) +
                                      " does not fit the 16-bit loop counter (-32768 to 32767)");
            sound = false;
        }
    }
    // Widened to 64 bits, since a step near the 32-bit maximum added to the counter would overflow
    // 32 bits.
    std::int64_t start = out.start;
    std::int64_t limit = out.limit;
    std::int64_t step = out.step;
    // Has to come before the divisions by step below.
    if (step == 0) {
        warnings.add(line, "STEP 0: the counter never moves and the loop does not end");
        return;
    }
    if (step < 0) {
        warnings.add(line,
                     "STEP " + std::to_string(step) +
                         ": the direction comes from the bounds alone and STEP gives the size, so a negative "
                         "step moves the counter away from the limit");
        return;
    }
    if (!sound)
        return;
    // The counter after the generated inc or dec of the last pass must stay within 16 bits.
    if (limit >= start) {
        // The division drops the remainder, which gives the last value the counter takes within
        // the limit. For 1 TO 32767 STEP 2 that is 1 + 32766 / 2 * 2 = 32767, and 32767 + 2 - 1 =
        // 32768 is too large, so it warns; with STEP 1 the sum stays at 32767 and passes.
        std::int64_t last = start + (limit - start) / step * step;
        if (last + step - 1 > 32767)
            warnings.add(
                line, "the loop counter passes 32767 after the last pass and wraps: the loop does not end");
    } else {
        // The mirror image for a falling counter: 5 TO 1 STEP 3 gives 5 - 4 / 3 * 3 = 2 as the
        // last value, and 2 - 2 = 0 is well within range.
        std::int64_t last = start - (start - limit) / step * step;
        if (last - (step - 1) < -32768)
            warnings.add(
                line, "the loop counter passes -32768 after the last pass and wraps: the loop does not end");
    }
}

} // namespace orvan::check
