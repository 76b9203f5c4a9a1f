// Evaluate on the texts statements hand it most often.

#include "evaluate_cases.h"
#include "runtime/eval/evaluate.h"

#include <benchmark/benchmark.h>

namespace {

void evaluate_case(benchmark::State& state, std::string_view expression)
{
    // Built once, before the timed loop, so that only Evaluate is measured.
    const orvan::ShortText text(expression);
    for (auto _ : state)
        benchmark::DoNotOptimize(orvan::Evaluate(text));
}

// The labels are tied to EvaluateCases by index: reordering that array would time another
// expression under the same label.
BENCHMARK_CAPTURE(evaluate_case, increment, orvan::bench::EvaluateCases[0].expression);
BENCHMARK_CAPTURE(evaluate_case, comparison, orvan::bench::EvaluateCases[1].expression);
BENCHMARK_CAPTURE(evaluate_case, mixed, orvan::bench::EvaluateCases[2].expression);

} // namespace
