#pragma once
// The exit path of the fuzz build. While armed, ending the program jumps back to the fuzz
// target with the exit code instead: the statements' own ends (END, STOP, the run-time errors
// of the error window's file) are regular outcomes of the statement target. The frames it
// leaves hold only trivially destructible objects (texts and numbers), so the jump skips no
// destructor. An exit while not armed aborts, which the fuzzer reports as a finding: the
// arithmetic's faults are captured (FaultCapture) and never reach the exit path.

#include <csetjmp>

namespace orvan::fuzz {

extern std::jmp_buf exit_point;
extern bool armed;
extern int exit_code;

} // namespace orvan::fuzz
