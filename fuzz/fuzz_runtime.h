#pragma once
// What the fuzz targets that run statements share: a runtime started once on a display that
// discards its output and has no input, a clock that never sleeps, and a scratch folder as the
// working folder; and the reset that brings the runtime back to its start-up state between
// inputs.

#include <cstddef>
#include <cstdint>

namespace orvan::fuzz {

// Starts the runtime the first time; later calls only reset it: the files closed, the store
// cleared, the error state and the console as at start-up, the keyboard empty.
void ResetRuntime();

// Left behind by a jump out of a statement through the exit path: the statement nesting.
void ForgetStatementNesting();

} // namespace orvan::fuzz
