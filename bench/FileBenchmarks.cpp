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
#include "PairedRun.h"
#include "TempFolder.h"

namespace {

constexpr std::size_t kFileSizes[] = {10, 1000, 100000};

// Loaded tables are freed in batches of about this many bindings, untimed.
constexpr std::size_t kBindingsPerBatch = 200000;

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

std::size_t tableSize(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void save(benchmark::State& state, NodeOrder order) {
    const BindingTable& table = prepared.table(tableSize(state), order);
    const std::string bytes = formatBindings(table);
    // Each side has a folder of its own, so neither renames over the other's file.
    const TempFolder productFolder;
    const TempFolder baselineFolder;
    const std::filesystem::path productFile = productFolder.path() / kBindingFileName;
    const std::filesystem::path baselineFile = baselineFolder.path() / kBindingFileName;
    bool saved = true;
    runPaired(
        state, 1, [&] { saved = saveBindingFile(productFile, table) && saved; },
        [&] { saved = writeFileDurably(baselineFile, bytes) && saved; }, nothingBetween);
    if (!saved || fileBytes(productFile) != bytes || fileBytes(baselineFile) != bytes) {
        state.SkipWithError("a save failed or left other bytes than the table's");
    }
    reportBindings(state, table.size());
}

void load(benchmark::State& state) {
    const BindingTable& table = prepared.table(tableSize(state), NodeOrder::BySlot);
    const TempFolder folder;
    const std::filesystem::path file = folder.path() / kBindingFileName;
    if (!saveBindingFile(file, table)) {
        state.SkipWithError("cannot write the file to load");
        return;
    }
    // Freeing a loaded table is not part of loading: they pile up and go in batches.
    const std::size_t batch = std::max<std::size_t>(1, kBindingsPerBatch / std::max<std::size_t>(1, table.size()));
    std::vector<BindingTable> loaded;
    loaded.reserve(batch);
    bool read = true;
    std::optional<LineCount> lines;
    runPaired(
        state, 1,
        [&] {
            loaded.emplace_back();
            read = loadBindingFile(file, loaded.back()) == LoadResult::Loaded && read;
        },
        [&] {
            lines = readAndSplitLines(file);
            benchmark::DoNotOptimize(lines);
        },
        [&] {
            if (loaded.size() == batch) {
                loaded.clear();
            }
        });
    BindingTable check;
    if (!read || loadBindingFile(file, check) != LoadResult::Loaded || check != table || !lines || lines->lines != table.size()) {
        state.SkipWithError("a load failed or read other bindings than were saved");
    }
    reportBindings(state, table.size());
}

void fileSizes(benchmark::internal::Benchmark* benchmark) {
    for (const std::size_t size : kFileSizes) {
        benchmark->Arg(static_cast<std::int64_t>(size));
    }
    benchmark->Unit(benchmark::kMicrosecond)->UseManualTime();
}

} // namespace

BENCHMARK_CAPTURE(save, bySlot, NodeOrder::BySlot)->Name("save/gorvane")->Apply(fileSizes);
BENCHMARK_CAPTURE(save, scattered, NodeOrder::Scattered)->Name("save/gorvane_scattered")->Apply(fileSizes);
BENCHMARK(load)->Name("load/gorvane")->Apply(fileSizes);
