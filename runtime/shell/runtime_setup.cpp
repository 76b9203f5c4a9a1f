#include "runtime_setup.h"

#include "../base/error_reports.h"
#include "../base/error_state.h"
#include "../base/executing_place.h"
#include "../console/console_state.h"
#include "../console/error_window.h"
#include "../eval/random_generator.h"
#include "../interp/assignment_plan.h"
#include "../interp/condition_plan.h"
#include "../interp/execute_command.h"
#include "../interp/file_slots.h"
#include "../interp/prepared_lines.h"
#include "../interp/scanner.h"
#include "../interp/string_assignment_plan.h"
#include "../platform/console.h"
#include "../vars/variable_store.h"
#include "call_site_lines.h"
#include "call_site_slots.h"
#include "loop_counter_text.h"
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
    ResetErrorState();
    ResetExecutingPlace();
    ResetStatementNesting();
    ResetScanner();
    ResetPreparedLines();
    ResetAssignmentPlans();
    ResetStringAssignmentPlans();
    ResetConditionPlans();
    CloseAllFileSlots();
    ClearVariableStore(); // also IndexBase := 1
    ResetCallSiteSlots();
    ResetLineSites();
    ResetForLoopCounters();
    ForgetLoopCounterText();
    ResetRandomGenerator();
    platform::reset_console();
    ResetConsoleState(); // the text screen in light gray on black, cleared
    for (const PredefinedName& predefined : PredefinedNames)
        SaveVariable(predefined.name, predefined.value);
}

} // namespace orvan
