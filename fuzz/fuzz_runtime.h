#pragma once
// What the fuzz targets that run statements share: a runtime started once on a display that
// discards its output (or hands it to a target that asks for it) and has no input, a clock
// that never sleeps, and a scratch folder as the working folder; and the reset that brings the
// runtime back to its start-up state between inputs.

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvan::fuzz {

// Starts the runtime the first time; later calls only reset it: the files closed, the store
// cleared, the error state and the console as at start-up, the keyboard empty.
void ResetRuntime();

// From now on the display's text output and line ends ("\n") are appended to sink; nullptr
// discards them again.
void CaptureOutput(std::string* sink);

// Left behind by a jump out of a statement through the exit path: the statement nesting.
void ForgetStatementNesting();

} // namespace orvan::fuzz
