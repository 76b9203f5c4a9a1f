// The file statements per line: WRITE of a text and of a number, READ of a text and of a number,
// each a whole ExecuteCommand call on a slot of a file in the temporary folder.

#include "runtime/interp/execute_command.h"
#include "runtime/interp/file_slots.h"
#include "runtime/platform/display.h"
#include "runtime/shell/runtime_setup.h"
#include "runtime/vars/variable_store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using namespace orvan;

class SilentDisplay final : public platform::Display {
  public:
    [[nodiscard]] platform::DisplayKind kind() const override { return platform::DisplayKind::Stream; }
};
SilentDisplay silent_display;

// One fixed path, so the file that start("OUTPUT") fills is the one that start("INPUT") opens
// again.
std::string bench_file()
{
    return (std::filesystem::temp_directory_path() / "orvan_bench_file.dat").string();
}

// Leaves slot 1 open on the bench file; the caller ends with CloseAllFileSlots. The variables are
// stored before the OPEN because that statement takes its path from F$.
void start(const char* mode)
{
    platform::install_display(&silent_display);
    InitRuntime();
    SaveVariable("F$", bench_file());
    SaveVariable("S$", "The quick brown fox jumps over the lazy dog");
    SaveVariable("V", " 1.2345678901E+03");
    ExecuteCommand(ShortText(std::string("OPEN F$ FOR ") + mode + " AS 1"));
}

void WriteLines(benchmark::State& state, const char* line)
{
    start("OUTPUT");
    const ShortText statement(line);
    for (auto _ : state)
        ExecuteCommand(statement);
    CloseAllFileSlots();
    state.SetItemsProcessed(state.iterations());
}

// Writes 100000 lines untimed, then times one read_line statement per iteration.
void ReadLines(benchmark::State& state, const char* write_line, const char* read_line)
{
    start("OUTPUT");
    const ShortText writing(write_line);
    for (int i = 0; i < 100000; ++i)
        ExecuteCommand(writing);
    CloseAllFileSlots();
    start("INPUT");
    const ShortText reading(read_line);
    int lines = 0;
    for (auto _ : state) {
        // Reopens the file before a read could pass its last line. The first round reads 99999
        // lines, as the count rises before the test; later rounds read all 100000, since the
        // iteration that reopens also reads while its count is back at 0.
        if (++lines == 100000) {
            // Closing, starting the runtime again and reopening are kept out of the time per read.
            state.PauseTiming();
            CloseAllFileSlots();
            start("INPUT");
            lines = 0;
            state.ResumeTiming();
        }
        ExecuteCommand(reading);
    }
    CloseAllFileSlots();
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(WriteLines, text, "WRITE 1, S$");
BENCHMARK_CAPTURE(WriteLines, number, "WRITE 1, V");
BENCHMARK_CAPTURE(ReadLines, text, "WRITE 1, S$", "READ 1, T$");
BENCHMARK_CAPTURE(ReadLines, number, "WRITE 1, V", "READ 1, W");

} // namespace
