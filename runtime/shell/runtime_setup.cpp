#include "runtime_setup.h"

#include "../base/error_reports.h"
#include "../base/error_state.h"
#include "../console/console_state.h"
#include "../console/error_window.h"
#include "../eval/random_generator.h"
#include "../interp/file_slots.h"
#include "../platform/console.h"
#include "../vars/variable_store.h"
#include "program_startup.h"

namespace orvan {
namespace {

// The string evaluator's messages: on the screen at the cursor, in the current colours.
void write_on_screen(std::string_view message)
{
    platform::write_text(message);
    platform::write_line_end();
}

} // namespace

void InitRuntime()
{
    InstallReportSinks({ShowError, write_on_screen});
    ErrorFlag = false;
    ErrorMessage.clear();
    TextModeFlag = 1;
    CloseAllFileSlots();
    ClearVariableStore(); // also IndexBase := 1
    PaperColour = 0;
    InkColour = 7;
    CursorX = 1;
    CursorY = 1;
    ForLoopIndex.fill(-1);
    RandomSeed = 0;
    platform::set_text_mode();
    platform::set_text_background(static_cast<std::uint8_t>(PaperColour));
    platform::set_text_colour(static_cast<std::uint8_t>(InkColour));
    platform::clear_screen();
    for (const PredefinedName& predefined : PredefinedNames)
        SaveVariable(predefined.name, predefined.value);
}

} // namespace orvan
