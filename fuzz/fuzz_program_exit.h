#pragma once
// The exit path of the fuzz build: while armed, ending the program jumps back to the fuzz
// target with the exit code instead. The frames it leaves hold only trivially destructible
// objects (texts and numbers), so the jump skips no destructor.

#include <csetjmp>

namespace orvan::fuzz {

extern std::jmp_buf exit_point;
extern bool armed;
extern int exit_code;

} // namespace orvan::fuzz
