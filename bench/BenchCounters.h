// The counter every benchmark reports beside its time, so the report can put
// figures per binding next to the ratios.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

// The size of the table the benchmark worked on.
inline void reportBindings(benchmark::State& state, std::size_t bindings) {
    state.counters["bindings"] = static_cast<double>(bindings);
}
