#include "runtime_setup.h"

#include "../base/error_state.h"
#include "../console/console_state.h"
#include "../eval/random_generator.h"
#include "../interp/file_slots.h"
#include "../platform/console.h"
#include "../platform/graphics_frame.h"
#include "../vars/variable_store.h"
#include "program_startup.h"

namespace orvan {

void InitRuntime()
{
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

void StartGraphics()
{
    platform::start_graphics();
    platform::set_background_colour(PaperColour);
    platform::clear_graphics();
    platform::set_drawing_colour(InkColour);
}

} // namespace orvan
