#pragma once
// `orvan build`: a stand-alone executable beside the source, compiled by Free Pascal from the
// translated program and the template, or (--embed) made without a compiler as a copy of
// the runner that carries the program. Neither needs anything of Orvan Basic when it runs.

#include <cstdint>
#include <string>

namespace orvan {

// Free Pascal numbers the values of one procedure with 16 bits, so the main block of a
// translated program holds about 65,500 of them; each generated line needs a known number
// (a statement call 1, a SaveVariable 2, a str 5, a FOR head 2, an UNTIL 3). A program
// beyond this is refused before the compiler runs (it would fail or crash on it). Measured
// with fpc 3.2.2 -O2 and ORVRT.PAS: a main block of 65,517 compiles, of 65,518 does not, for
// statement calls alone and for a mix of loops, repeat loops, labels and jumps.
inline constexpr std::int64_t MaxPascalUnits = 65517;

struct BuildRequest {
    std::string source_path;
    std::string output; // empty: the source's name without its extension
    bool embed = false;
};

// Returns the exit code; messages go to standard error.
int BuildProgram(const BuildRequest& request);

// The executable's name for a source: its path without the extension.
[[nodiscard]] std::string ExecutableNameFor(const std::string& source_path);

} // namespace orvan
