// One frame of the host's settings window with the plug-in's page in it, against
// the same window holding as many bare collapsing headers. Heap allocations per
// frame are counted in steady state: operator new and Dear ImGui's allocator.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>

#include "AllocationCounter.h"
#include "BenchCounters.h"
#include "HostFrame.h"
#include "PanelPages.h"

namespace {

std::size_t tableSize(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

template <typename Page>
void measureFrames(benchmark::State& state, HostFrame& frame, Page& page) {
    frame.runFrames(page, kWarmUpFrames);
    const std::size_t newBefore = operatorNewCount();
    const std::size_t imguiBefore = imguiAllocationCount();
    for (auto _ : state) {
        frame.run(page);
    }
    reportPerIteration(state, "allocations", operatorNewCount() - newBefore);
    reportPerIteration(state, "imgui_allocations", imguiAllocationCount() - imguiBefore);
    reportBindings(state, tableSize(state));
}

void panelGorvane(benchmark::State& state) {
    countImGuiAllocations();
    HostFrame frame;
    SettingsPage page(frame, tableSize(state));
    measureFrames(state, frame, page);
}

void panelGorvaneEditing(benchmark::State& state) {
    countImGuiAllocations();
    HostFrame frame;
    SettingsPage page(frame, tableSize(state));
    if (!page.openFirstInEditMode(frame)) {
        state.SkipWithError("the first binding did not open in edit mode");
        return;
    }
    measureFrames(state, frame, page);
}

void panelBaseline(benchmark::State& state) {
    countImGuiAllocations();
    HostFrame frame;
    BareHeadersPage page(tableSize(state));
    measureFrames(state, frame, page);
}

void pageSizes(benchmark::internal::Benchmark* benchmark, std::initializer_list<std::int64_t> sizes) {
    for (const std::int64_t size : sizes) {
        benchmark->Arg(size);
    }
    benchmark->Unit(benchmark::kMicrosecond)->UseRealTime();
}

} // namespace

BENCHMARK(panelGorvane)->Name("panel/gorvane")->Apply([](auto* b) { pageSizes(b, {0, 50, 1000}); });
BENCHMARK(panelGorvaneEditing)->Name("panel/gorvane_editing")->Apply([](auto* b) { pageSizes(b, {50, 1000}); });
BENCHMARK(panelBaseline)->Name("panel/baseline")->Apply([](auto* b) { pageSizes(b, {0, 50, 1000}); });
