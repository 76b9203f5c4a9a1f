// The terminal display's mapping of the whole graphics frame to text cells, done at every
// present of the graphics screen.

#include "graphics_frames.h"
#include "runtime/platform/frame_cells.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

using namespace orvan;

void FrameToCells(benchmark::State& state, bench::FrameContents contents)
{
    bench::prepare_frame(contents);
    std::array<std::uint8_t, platform::FrameCellBytes> cells{};
    for (auto _ : state) {
        platform::frame_to_cells(platform::Frame, cells);
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK_CAPTURE(FrameToCells, empty, bench::FrameContents::Empty);
BENCHMARK_CAPTURE(FrameToCells, drawing, bench::FrameContents::Drawing);
BENCHMARK_CAPTURE(FrameToCells, text, bench::FrameContents::Text);

} // namespace
