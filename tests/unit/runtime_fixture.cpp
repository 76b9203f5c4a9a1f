#include "runtime_fixture.h"

#include "runtime/interp/statement_plans.h"
#include "runtime/platform/console.h"
#include "runtime/platform/keyboard.h"
#include "runtime/shell/runtime_setup.h"

namespace orvan::testing {

void RuntimeTest::SetUp()
{
    platform::install_display(&display);
    platform::clear_keys();
    InitRuntime();
    platform::Console.echo = true;
    display.output.clear();
}

void RuntimeTest::TearDown()
{
    platform::install_display(nullptr);
    StatementPlansOn = true; // as a run starts: a test that turned plans off leaves no trace
}

} // namespace orvan::testing
