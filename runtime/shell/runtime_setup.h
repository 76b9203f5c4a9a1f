#pragma once
// The runtime's set-up: every global to its start value and the 21 predefined names.

#include "../vars/predefined_names.h"

namespace orvan {

void InitRuntime();

} // namespace orvan
