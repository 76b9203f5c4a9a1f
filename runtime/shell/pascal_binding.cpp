// The entry points of the runtime for compiled Pascal programs (the template ORVRT.PAS
// declares them). Texts cross as pointers to Pascal short strings, which have the layout of
// ShortText: a length byte, then the characters. A literal of the program is only as long as
// its text, so nothing here reads a text beyond its length.
//
// Saves and loads name their variables by literals: each call site's slot is remembered under
// the literal's address (call_site_slots.h). Statement lines are literals too: each call site
// keeps the link to its prepared line (call_site_lines.h).
//
// The template also names the runtime's ForLoopIndex and ForLoopIndexStr directly, by their
// symbols, so the generated loops count in the runtime's own array.

#include "../base/program_exit.h"
#include "../eval/evaluate.h"
#include "../interp/statement_plans.h"
#include "../vars/variable_store.h"
#include "call_site_lines.h"
#include "call_site_slots.h"
#include "loop_counter_text.h"
#include "program_startup.h"
#include "source_map.h"

#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <type_traits>

namespace orvan {
namespace {

static_assert(sizeof(ForLoopIndex) == 52 * 2 && std::is_standard_layout_v<decltype(ForLoopIndex)>,
              "generated Pascal reads ForLoopIndex as array[0..51] of 16-bit Integer");
static_assert(sizeof(ShortText) == 256, "generated Pascal reads texts as string[255]");

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Nothing may unwind into Pascal code: a failure the runtime did not handle ends the program
// with a message instead.
template <typename Call> auto guarded(Call call) noexcept
{
    try {
        return call();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "orvan: internal failure: %s\n", failure.what());
    } catch (...) {
        std::fprintf(stderr, "orvan: internal failure\n");
    }
    ExitProgram(1);
}

} // namespace
} // namespace orvan

extern "C" {

// Each entry point is exported from liborvanrt.so; the rest of the runtime is hidden.

// The fixed start of the main block: the display chosen by ORVAN_DISPLAY, a screenshot and a
// text copy of the final screen when ORVAN_SCREENSHOT and ORVAN_SCREEN_TEXT name files.
[[gnu::visibility("default")]] void orvan_start_program()
{
    // The Pascal start-up unmasks the floating-point exceptions, so an invalid operation in a
    // library (the window's graphics drivers compute with NaNs) would end the program with the
    // Pascal run-time's own error. The runtime checks its arithmetic itself: every trap goes
    // off, as in any C++ program.
    feclearexcept(FE_ALL_EXCEPT);
    fedisableexcept(FE_ALL_EXCEPT);
    orvan::guarded([] {
        (void)orvan::LoadSourceMap();
        orvan::StartOptions options;
        options.screenshot = orvan::environment("ORVAN_SCREENSHOT");
        options.screen_text = orvan::environment("ORVAN_SCREEN_TEXT");
        orvan::StartProgram(options);
    });
}

[[gnu::visibility("default")]] void orvan_execute_command(const orvan::ShortText* line)
{
    orvan::guarded([line] { orvan::ExecuteCommandAtSite(*line); });
}

[[gnu::visibility("default")]] void orvan_save_variable(const orvan::ShortText* name,
                                                        const orvan::ShortText* value)
{
    orvan::guarded([name, value] {
        // A loop's counter saved by the text the template's str wrote (remembered only while
        // plans are on): the counter is stored as a number whose text is written when read, as
        // the runner stores it.
        std::int16_t counter = 0;
        if (orvan::IsLoopCounterText(*value, counter))
            orvan::SaveIntegerAtSite(*name, counter);
        else
            orvan::SaveVariableAtSite(*name, value->view());
    });
}

// The template's str: the decimal text of a loop's counter, as Pascal's own str writes it.
[[gnu::visibility("default")]] void orvan_counter_text(std::int16_t counter, orvan::ShortText* text)
{
    orvan::WriteLoopCounterText(counter, *text);
}

[[gnu::visibility("default")]] void orvan_load_variable(const orvan::ShortText* name, orvan::ShortText* value)
{
    orvan::guarded([name, value] { *value = orvan::LoadVariableAtSite(*name); });
}

[[gnu::visibility("default")]] double orvan_evaluate(const orvan::ShortText* expression)
{
    // A REPEAT loop's flag, evaluated at the end of every pass, holds "0" or "1": while plans
    // are on, those two texts are the numbers they spell without the evaluator.
    if (orvan::StatementPlansOn && expression->length() == 1 &&
        ((*expression)[0] == '0' || (*expression)[0] == '1'))
        return (*expression)[0] == '1' ? 1.0 : 0.0;
    return orvan::guarded([expression] { return orvan::Evaluate(*expression); });
}

} // extern "C"
