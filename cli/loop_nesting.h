#pragma once
// The loops around each source line of a loaded program, as the translation nests them: a
// loop holds the lines after its head line up to its end line. The debugger and the profile
// name them.

#include "program_runner.h"

#include <cstdint>
#include <vector>

namespace orvan {

struct LoopNesting {
    // By line (index 0 unused): the innermost loop around it, an index of program.loops, or -1.
    std::vector<std::int32_t> innermost;
    // By loop: the loop around it, or -1.
    std::vector<std::int32_t> outer;

    // The loops around the line, outermost first.
    [[nodiscard]] std::vector<std::int32_t> around(std::int32_t line) const;
    [[nodiscard]] int depth(std::int32_t line) const;
};

[[nodiscard]] LoopNesting NestLoops(const LoadedProgram& program);

} // namespace orvan
