#pragma once
// The exit path of the fuzz build: while armed, ending the program jumps back to the fuzz
// target with the exit code instead. The frames it leaves hold only trivially destructible
// objects (texts and numbers), so the jump skips no destructor.

#include <csetjmp>

namespace orvan::fuzz {

extern std::jmp_buf exit_point;
extern bool armed;
extern int exit_code;

// After a jump back: only the arithmetic's run-time errors (200, 205, 207) may have ended
// the input; any other exit aborts, which the fuzzer reports as a finding.
void require_arithmetic_exit();

} // namespace orvan::fuzz
