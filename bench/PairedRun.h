// Running an operation of the plug-in beside its baseline inside one benchmark:
// the two take turns within every iteration, so both meet the machine in the same
// state (the disk's queue, the other processes, the host's stolen time), and their
// ratio holds even while the absolute times drift.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>

#include "tests/support/AllocationCounter.h"

struct TimedBlock {
    double seconds = 0;
    std::size_t allocations = 0; // operator new and Dear ImGui's allocator together
};

template <typename Operation>
TimedBlock timeBlock(int calls, Operation& operation) {
    const std::size_t allocationsBefore = operatorNewCount() + imguiAllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (int call = 0; call < calls; ++call) {
        operation();
    }
    const auto stop = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(stop - start).count(),
            operatorNewCount() + imguiAllocationCount() - allocationsBefore};
}

// Each iteration runs `calls` calls of the product and `calls` of the baseline,
// which goes first in every other iteration; `between` runs untimed after both.
// The iteration's time is the product's (register with UseManualTime); the
// counters carry the baseline's time and each side's allocations per call.
template <typename Product, typename Baseline, typename Between>
void runPaired(benchmark::State& state, int calls, Product product, Baseline baseline, Between between) {
    TimedBlock productTotal;
    TimedBlock baselineTotal;
    bool productFirst = true;
    for (auto _ : state) {
        TimedBlock productBlock;
        TimedBlock baselineBlock;
        if (productFirst) {
            productBlock = timeBlock(calls, product);
            baselineBlock = timeBlock(calls, baseline);
        } else {
            baselineBlock = timeBlock(calls, baseline);
            productBlock = timeBlock(calls, product);
        }
        productFirst = !productFirst;
        state.SetIterationTime(productBlock.seconds);
        productTotal.allocations += productBlock.allocations;
        baselineTotal.seconds += baselineBlock.seconds;
        baselineTotal.allocations += baselineBlock.allocations;
        between();
    }
    using benchmark::Counter;
    state.counters["calls"] = calls;
    state.counters["baseline_seconds"] = Counter(baselineTotal.seconds, Counter::kAvgIterations);
    state.counters["allocations"] =
        Counter(static_cast<double>(productTotal.allocations) / calls, Counter::kAvgIterations);
    state.counters["baseline_allocations"] =
        Counter(static_cast<double>(baselineTotal.allocations) / calls, Counter::kAvgIterations);
}

inline void nothingBetween() {}
