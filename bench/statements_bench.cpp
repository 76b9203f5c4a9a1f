// Values and statements: LET TELLER = TELLER+1 and PRINT TELLER through ExecuteCommand, and
// the substitution inside them, with a store of 60 program names.

#include "runtime/interp/execute_command.h"
#include "runtime/platform/display.h"
#include "runtime/shell/runtime_setup.h"
#include "runtime/vars/substitution.h"
#include "runtime/vars/variable_store.h"
#include "tests/support/substitution_reference.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace orvan;
using bench::program_store;

void LetTellerPlusOne(benchmark::State& state)
{
    program_store();
    const ShortText line("LET TELLER = TELLER+1");
    for (auto _ : state) {
        // Puts TELLER back to 1 so that every iteration computes 1+1, however many there are. The
        // measured time therefore includes this one SaveVariable besides the LET.
        SaveVariable("TELLER", " 1.0000000000E+00");
        ExecuteCommand(line);
    }
}
BENCHMARK(LetTellerPlusOne);

void PrintTeller(benchmark::State& state)
{
    program_store();
    const ShortText line("PRINT TELLER");
    for (auto _ : state)
        ExecuteCommand(line);
}
BENCHMARK(PrintTeller);

void SubstituteTellerPlusOne(benchmark::State& state)
{
    program_store();
    // TELLER is the name program_store saves last; with its value put in, the text becomes "
    // 1.0000000000E+00+1".
    const ShortText text("TELLER+1");
    for (auto _ : state)
        benchmark::DoNotOptimize(SubstituteVariables(text));
}
BENCHMARK(SubstituteTellerPlusOne);

// The same store and text as SubstituteTellerPlusOne, run through SubstituteVariablesReference
// instead. The two times compare directly only while both setups stay alike.
void SubstituteTellerPlusOnePlain(benchmark::State& state)
{
    program_store();
    const ShortText text("TELLER+1");
    for (auto _ : state)
        benchmark::DoNotOptimize(SubstituteVariablesReference(text));
}
BENCHMARK(SubstituteTellerPlusOnePlain);

} // namespace
