// One frame of the host's settings window with the plug-in's page in it, against
// the same window holding as many bare collapsing headers. Heap allocations per
// frame are counted in steady state. Its times are for reading beside the
// instruction counts of gorvane_frame_instructions, which the target is set on.
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"
#include "bench/BenchCounters.h"
#include "bench/BenchFixtures.h"
#include "tests/support/HeadlessFrame.h"
#include "bench/PairedRun.h"
#include "bench/PanelPages.h"

namespace {

void panel(benchmark::State& state, bool firstInEditMode) {
    const auto bindings = static_cast<std::size_t>(state.range(0));
    countImGuiAllocations();
    // Two contexts, as two hosts would have; each frame makes its own current.
    HeadlessFrame productFrame;
    SettingsPage productPage(productFrame, bindings);
    if (firstInEditMode && !productPage.openFirstInEditMode(productFrame)) {
        state.SkipWithError("the first binding did not open in edit mode");
        return;
    }
    HeadlessFrame baselineFrame;
    BareHeadersPage baselinePage(bindings);
    productFrame.runFrames(productPage, kWarmUpFrames);
    baselineFrame.runFrames(baselinePage, kWarmUpFrames);
    runPaired(
        state, 1, [&] { productFrame.run(productPage); }, [&] { baselineFrame.run(baselinePage); }, nothingBetween);
    reportBindings(state, bindings);
}

void panelSizes(benchmark::internal::Benchmark* benchmark) {
    for (const std::size_t size : kTableSizes) {
        benchmark->Arg(static_cast<std::int64_t>(size));
    }
    benchmark->Unit(benchmark::kMicrosecond)->UseManualTime();
}

} // namespace

BENCHMARK_CAPTURE(panel, closed, false)->Name("panel/gorvane")->Apply(panelSizes);
BENCHMARK_CAPTURE(panel, editing, true)->Name("panel/gorvane_editing")->Apply(panelSizes);
