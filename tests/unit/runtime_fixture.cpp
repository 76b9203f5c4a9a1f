#include "runtime_fixture.h"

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
}

} // namespace orvan::testing
