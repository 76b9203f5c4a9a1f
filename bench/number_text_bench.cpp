// The number texts every statement that stores or reads a number goes through.

#include "runtime/eval/number_reading.h"
#include "runtime/eval/number_text.h"

#include <benchmark/benchmark.h>

namespace {

void stored_number_text(benchmark::State& state)
{
    double value = 2.0;
    for (auto _ : state) {
        // Makes the compiler assume that value may have changed, so the conversion cannot be
        // worked out once and reused for every iteration.
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(orvan::StoredNumberText(value));
    }
}
BENCHMARK(stored_number_text);

void number_text(benchmark::State& state)
{
    // Two thirds has no finite decimal form, so its text must be rounded, unlike the whole number
    // 2.0 above.
    double value = 2.0 / 3.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(orvan::NumberText(value));
    }
}
BENCHMARK(number_text);

void text_to_number(benchmark::State& state)
{
    const std::string_view text = " 1.0000000000E+00";
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(orvan::TextToNumber(text));
    }
}
BENCHMARK(text_to_number);

} // namespace
