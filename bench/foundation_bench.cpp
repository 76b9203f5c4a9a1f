// The statement core: scanning a line, the variable store, and one pass of the word loop.

#include "runtime/interp/execute_command.h"
#include "runtime/interp/scanner.h"
#include "runtime/platform/display.h"
#include "runtime/shell/runtime_setup.h"
#include "runtime/vars/variable_store.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace orvan;
using bench::fill_store_to;

void PrepareAndScan(benchmark::State& state)
{
    const ShortText line("print \"total:\"; total + count * 2, a$");
    for (auto _ : state) {
        CurrentLine = PrepareLine(line);
        ScanPos = 1;
        for (ShortText word = GetWord(); !word.empty(); word = GetWord())
            benchmark::DoNotOptimize(word);
    }
}
BENCHMARK(PrepareAndScan);

void LoadLastOf151(benchmark::State& state)
{
    fill_store_to(MaxVariables);
    const std::string last(VariableNames[150].view());
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadVariable(last));
}
BENCHMARK(LoadLastOf151);

void SaveLastOf151(benchmark::State& state)
{
    fill_store_to(MaxVariables);
    const std::string last(VariableNames[150].view());
    for (auto _ : state)
        SaveVariable(last, " 2.0000000000E+00");
}
BENCHMARK(SaveLastOf151);

// One pass for a word that is no keyword: cursor record, poll, two saves, dispatch, next word.
void WordLoopSkippedWords(benchmark::State& state)
{
    fill_store_to(60);
    const ShortText line("ALPHA BETA GAMMA DELTA EPSILON ZETA ETA THETA IOTA KAPPA");
    for (auto _ : state)
        ExecuteCommand(line);
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(WordLoopSkippedWords);

} // namespace
