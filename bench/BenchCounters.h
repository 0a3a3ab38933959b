// Counters every benchmark reports beside its time, so the report can put figures
// per binding and per operation next to the ratios.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

// The size of the table the benchmark worked on.
inline void reportBindings(benchmark::State& state, std::size_t bindings) {
    state.counters["bindings"] = static_cast<double>(bindings);
}

// A count taken over the whole loop, shown per iteration.
inline void reportPerIteration(benchmark::State& state, const char* name, std::size_t count) {
    state.counters[name] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
}
