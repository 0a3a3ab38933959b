// Recognising a change of the garage's list at 50 presets, the most the page offers:
// one step (the search ends after the one-step explanations), two steps, and a
// change no two steps explain (the bracket rule). Where presets were added, removed
// or renamed, the names alone rule out most first steps; where presets were only
// reordered, every first step is tried. Each checks once, untimed, that it measured
// the case it names.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "bindings/GarageChange.h"

using namespace gorvane;

namespace {

constexpr std::size_t kPresets = 50;

std::vector<std::string> garage() {
    std::vector<std::string> names;
    for (std::size_t k = 0; k < kPresets; ++k) {
        names.push_back("Octane look " + std::to_string(k + 1));
    }
    return names;
}

std::vector<std::string> withoutPreset(std::vector<std::string> names, std::size_t index) {
    names.erase(names.begin() + static_cast<std::ptrdiff_t>(index));
    return names;
}

std::vector<std::string> renamed(std::vector<std::string> names, std::vector<std::size_t> indices) {
    for (const std::size_t index : indices) {
        names[index] += " (new)";
    }
    return names;
}

std::vector<std::string> swapped(std::vector<std::string> names,
                                 std::vector<std::pair<std::size_t, std::size_t>> pairs) {
    for (const auto& [i, j] : pairs) {
        std::swap(names[i], names[j]);
    }
    return names;
}

// `expected` is the fate of old index `watched`, which tells the cases apart.
void recognise(benchmark::State& state, const std::vector<std::string>& after, std::size_t watched,
               PresetFate expected) {
    const std::vector<std::string> before = garage();
    if (followPresets(before, after)[watched] != expected) {
        state.SkipWithError("the change was not recognised as this case expects");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(followPresets(before, after));
    }
    state.counters["presets"] = static_cast<double>(kPresets);
}

// Preset 26 deleted: one step.
void oneStep(benchmark::State& state) {
    recognise(state, withoutPreset(garage(), 25), 25, PresetFate::gone());
}

// Preset 11 deleted and preset 41 renamed: two steps, one explanation.
void twoSteps(benchmark::State& state) {
    recognise(state, renamed(withoutPreset(garage(), 10), {39}), 40, PresetFate::at(39));
}

// Presets 6 and 31, and 11 and 41, swapped: two steps, one explanation.
void twoStepsReordered(benchmark::State& state) {
    recognise(state, swapped(garage(), {{5, 30}, {10, 40}}), 5, PresetFate::at(30));
}

// Three presets renamed: no two steps explain it.
void unexplained(benchmark::State& state) {
    recognise(state, renamed(garage(), {5, 25, 45}), 25, PresetFate::unclear(false));
}

// Three pairs of presets swapped: no two steps explain it.
void unexplainedReordered(benchmark::State& state) {
    recognise(state, swapped(garage(), {{5, 30}, {10, 40}, {15, 45}}), 25, PresetFate::unclear(false));
}

} // namespace

BENCHMARK(oneStep)->Name("followPresets/one_step/50")->Unit(benchmark::kMicrosecond);
BENCHMARK(twoSteps)->Name("followPresets/two_steps/50")->Unit(benchmark::kMicrosecond);
BENCHMARK(twoStepsReordered)->Name("followPresets/two_steps_reordered/50")->Unit(benchmark::kMicrosecond);
BENCHMARK(unexplained)->Name("followPresets/unexplained/50")->Unit(benchmark::kMicrosecond);
BENCHMARK(unexplainedReordered)->Name("followPresets/unexplained_reordered/50")->Unit(benchmark::kMicrosecond);
