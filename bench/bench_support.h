#pragma once
// What the benchmarks share: a display that shows nothing, so they measure the runtime and
// not the output, and a store filled with program names.

#include "runtime/interp/execute_command.h"
#include "runtime/platform/display.h"
#include "runtime/shell/runtime_setup.h"
#include "runtime/vars/variable_store.h"

#include <string>

namespace orvan::bench {

class QuietDisplay final : public platform::Display {
  public:
    [[nodiscard]] platform::DisplayKind kind() const override { return platform::DisplayKind::Stream; }
};

// A fresh runtime on a quiet display, its store filled with NAMEn numbers up to the given
// number of names.
inline void fill_store_to(int names)
{
    static QuietDisplay quiet_display;
    platform::install_display(&quiet_display);
    InitRuntime();
    for (int i = LastVariable + 1; i < names; ++i)
        SaveVariable("NAME" + std::to_string(i), " 1.0000000000E+00");
}

// A program's store after its start: the predefined names, INKEY$ and KEYPRESSED,
// QUIT[1] to QUIT[23], then 60 names of the program, TELLER the last of them.
inline void program_store()
{
    fill_store_to(0);
    ExecuteCommand("DIM QUIT[23]");
    for (int i = 1; i < 60; ++i)
        SaveVariable("NAME" + std::to_string(i), " 1.0000000000E+00");
    SaveVariable("TELLER", " 1.0000000000E+00");
}

} // namespace orvan::bench
