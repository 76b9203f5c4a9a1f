/*
 * Works out which loops hold each source line in one sweep over the lines, keeping a stack of the
 * loops open at that point. NestLoops records the top of the stack for each line and the loop
 * beneath each newly opened one. LoopNesting::around then climbs those links from a line to its
 * outermost loop, and depth counts what around returns.
 */
#include "loop_nesting.h"

#include <algorithm>
#include <numeric>

namespace orvan {

LoopNesting NestLoops(const LoadedProgram& program)
{
    const auto lines = static_cast<std::int32_t>(program.line_at.size());
    LoopNesting nesting;
    // One element more than there are lines, so that a line number, counted from 1, is the index
    // itself.
    nesting.innermost.assign(static_cast<std::size_t>(lines) + 1, -1);
    nesting.outer.assign(program.loops.size(), -1);
    // Loops are kept in the order they close; opened in the order of their head lines (an
    // outer loop before an inner one on the same line), they nest as a stack.
    std::vector<std::int32_t> by_head(program.loops.size());
    std::iota(by_head.begin(), by_head.end(), 0);
    std::stable_sort(by_head.begin(), by_head.end(), [&](std::int32_t a, std::int32_t b) {
        const auto& first = program.loops[static_cast<std::size_t>(a)];
        const auto& second = program.loops[static_cast<std::size_t>(b)];
        return first.head_line != second.head_line ? first.head_line < second.head_line
                                                   : first.end_line > second.end_line;
    });
    std::vector<std::int32_t> open;
    std::size_t next = 0;
    for (std::int32_t line = 1; line <= lines; ++line) {
        while (!open.empty() && program.loops[static_cast<std::size_t>(open.back())].end_line < line)
            open.pop_back();
        for (; next < by_head.size(); ++next) {
            std::int32_t loop = by_head[next];
            const auto& span = program.loops[static_cast<std::size_t>(loop)];
            if (span.head_line >= line)
                break;
            while (!open.empty() && program.loops[static_cast<std::size_t>(open.back())].end_line < line)
                open.pop_back();
            if (span.end_line < line)
                continue; // a loop that holds no line after its head
            nesting.outer[static_cast<std::size_t>(loop)] = open.empty() ? -1 : open.back();
            open.push_back(loop);
        }
        nesting.innermost[static_cast<std::size_t>(line)] = open.empty() ? -1 : open.back();
    }
    return nesting;
}

std::vector<std::int32_t> LoopNesting::around(std::int32_t line) const
{
    std::vector<std::int32_t> loops;
    if (line < 1 || static_cast<std::size_t>(line) >= innermost.size())
        return loops;
    for (std::int32_t loop = innermost[static_cast<std::size_t>(line)]; loop >= 0;
         loop = outer[static_cast<std::size_t>(loop)])
        loops.push_back(loop);
    // The climb meets the innermost loop first; callers get the outermost first.
    std::reverse(loops.begin(), loops.end());
    return loops;
}

int LoopNesting::depth(std::int32_t line) const
{
    return static_cast<int>(around(line).size());
}

} // namespace orvan
