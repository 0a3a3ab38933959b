// Saving and loading the binding file on the real file system, each beside the
// plain program that moves the same bytes with the same durability.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "BaselineFile.h"
#include "BenchCounters.h"
#include "BenchFixtures.h"
#include "BindingFile.h"
#include "BindingFileIO.h"

namespace {

// Loaded tables are freed in batches of about this many bindings, outside the timing.
constexpr std::size_t kBindingsPerBatch = 200000;

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t tableSize(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

constexpr std::size_t kFileSizes[] = {10, 1000, 100000};

// The tables are made before any benchmark runs, while the heap is fresh, so that
// the nodes of a table made in slot order do lie in slot order.
struct PreparedTables {
    PreparedTables() {
        for (const std::size_t size : kFileSizes) {
            bySlot.emplace(size, makeBindingTable(size, NodeOrder::BySlot));
            scattered.emplace(size, makeBindingTable(size, NodeOrder::Scattered));
        }
    }

    const BindingTable& table(std::size_t size, NodeOrder order) const {
        return (order == NodeOrder::BySlot ? bySlot : scattered).at(size);
    }

    std::map<std::size_t, BindingTable> bySlot;
    std::map<std::size_t, BindingTable> scattered;
};

const PreparedTables prepared;

void finishSave(benchmark::State& state, const std::filesystem::path& file, const std::string& expected) {
    if (fileBytes(file) != expected) {
        state.SkipWithError("the saved file does not hold the table's bytes");
    }
    reportBindings(state, tableSize(state));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(expected.size()));
}

void saveGorvane(benchmark::State& state, NodeOrder order) {
    const BindingTable& table = prepared.table(tableSize(state), order);
    const ScratchFolder folder;
    const std::filesystem::path file = folder.path() / kBindingFileName;
    for (auto _ : state) {
        if (!saveBindingFile(file, table)) {
            state.SkipWithError("saveBindingFile failed");
            return;
        }
    }
    finishSave(state, file, formatBindings(table));
}

void saveBaseline(benchmark::State& state) {
    const std::string bytes = formatBindings(prepared.table(tableSize(state), NodeOrder::BySlot));
    const ScratchFolder folder;
    const std::filesystem::path file = folder.path() / kBindingFileName;
    for (auto _ : state) {
        if (!writeFileDurably(file, bytes)) {
            state.SkipWithError("the durable write failed");
            return;
        }
    }
    finishSave(state, file, bytes);
}

void loadGorvane(benchmark::State& state) {
    const BindingTable& table = prepared.table(tableSize(state), NodeOrder::BySlot);
    const ScratchFolder folder;
    const std::filesystem::path file = folder.path() / kBindingFileName;
    if (!saveBindingFile(file, table)) {
        state.SkipWithError("cannot write the file to load");
        return;
    }
    // Freeing a loaded table is not part of loading, and pausing the timer on
    // every iteration would cost more than loading ten bindings.
    const std::size_t batch = std::max<std::size_t>(1, kBindingsPerBatch / std::max<std::size_t>(1, table.size()));
    std::vector<BindingTable> loaded;
    loaded.reserve(batch);
    for (auto _ : state) {
        loaded.emplace_back();
        if (!loadBindingFile(file, loaded.back())) {
            state.SkipWithError("loadBindingFile failed");
            return;
        }
        if (loaded.size() == batch) {
            state.PauseTiming();
            loaded.clear();
            state.ResumeTiming();
        }
    }
    BindingTable check;
    if (!loadBindingFile(file, check) || check != table) {
        state.SkipWithError("the loaded table differs from the saved one");
    }
    reportBindings(state, table.size());
}

void loadBaseline(benchmark::State& state) {
    const BindingTable& table = prepared.table(tableSize(state), NodeOrder::BySlot);
    const ScratchFolder folder;
    const std::filesystem::path file = folder.path() / kBindingFileName;
    if (!saveBindingFile(file, table)) {
        state.SkipWithError("cannot write the file to load");
        return;
    }
    std::optional<LineCount> count;
    for (auto _ : state) {
        count = readAndSplitLines(file);
        benchmark::DoNotOptimize(count);
    }
    if (!count || count->lines != table.size()) {
        state.SkipWithError("the file did not split into one line per binding");
    }
    reportBindings(state, table.size());
}

void fileSizes(benchmark::internal::Benchmark* benchmark) {
    for (const std::size_t size : kFileSizes) {
        benchmark->Arg(static_cast<std::int64_t>(size));
    }
    // Saving waits for the disk: iterations are counted in real time.
    benchmark->Unit(benchmark::kMicrosecond)->UseRealTime();
}

} // namespace

BENCHMARK_CAPTURE(saveGorvane, bySlot, NodeOrder::BySlot)->Name("save/gorvane")->Apply(fileSizes);
BENCHMARK_CAPTURE(saveGorvane, scattered, NodeOrder::Scattered)->Name("save/gorvane_scattered")->Apply(fileSizes);
BENCHMARK(saveBaseline)->Name("save/baseline")->Apply(fileSizes);
BENCHMARK(loadGorvane)->Name("load/gorvane")->Apply(fileSizes);
BENCHMARK(loadBaseline)->Name("load/baseline")->Apply(fileSizes);
