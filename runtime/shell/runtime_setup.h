#pragma once
// The runtime's set-up: every module's state to its start value, through each module's own
// reset, and the 21 predefined names. It is the start-up's last step and the start of every
// test. Three kinds of state are left to the start-up, which sets them before it: the keyboard
// queue (it holds the keys given ahead with --keys), the saved screen (STOP and END restore
// it) and the exit handlers; and the echo of the console to the display's text stream.

#include "../vars/predefined_names.h"

namespace orvan {

void InitRuntime();

} // namespace orvan
