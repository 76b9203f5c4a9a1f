// The drawing benchmark program: 100,000 PIXEL statements and 10,000 LINE statements on the
// graphics screen, their coordinates in variables as a translated FOR loop stores them. Run
// it on the stream display and in a window (bench/graphics_window) to see what showing the
// window costs.
//
// Usage: graphics_program   (the display comes from ORVAN_DISPLAY)

#include "runtime/interp/execute_command.h"
#include "runtime/shell/program_startup.h"
#include "runtime/vars/variable_store.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void store_counter(const char* name, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    orvan::SaveVariable(name, text);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        std::puts(
            "Usage: graphics_program\nDraws 100,000 pixels and 10,000 lines; prints the seconds it took "
            "to standard error.");
        return std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
    }
    using namespace orvan;
    StartProgram(StartOptions{});
    auto start = std::chrono::steady_clock::now();
    ExecuteCommand("SCREEN 11");
    for (int i = 0; i < 100000; ++i) {
        store_counter("X", (i * 7) % 640);
        store_counter("Y", (i / 640 * 3) % 480);
        ExecuteCommand("PIXEL X,Y");
    }
    for (int i = 0; i < 10000; ++i) {
        store_counter("X", i % 640);
        store_counter("Y", (i * 13) % 480);
        ExecuteCommand("LINE X,0,639-X,Y");
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "%.3f\n", seconds);
    FinishProgram();
    return 0;
}
