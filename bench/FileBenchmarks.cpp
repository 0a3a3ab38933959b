// Saving and loading the binding file on the real file system, each beside the
// plain program that moves the same bytes with the same durability.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BaselineFile.h"
#include "bench/BenchCounters.h"
#include "bench/BenchFixtures.h"
#include "bindings/BindingFile.h"
#include "bindings/BindingFileIO.h"
#include "bench/PairedRun.h"
#include "tests/support/TempFolder.h"

#ifndef _WIN32
#  include <sys/stat.h>
#endif

using namespace gorvane;

namespace {

// Whether a save of `table` replaced the file by renaming a temporary over it, as
// the common save does, rather than rewriting it in place: only the rename gives
// the name a new inode.
bool savesByRename(const std::filesystem::path& file, const BindingTable& table) {
#ifdef _WIN32
    return saveBindingFile(file, table);
#else
    struct stat before = {};
    struct stat after = {};
    return ::stat(file.c_str(), &before) == 0 && saveBindingFile(file, table) && ::stat(file.c_str(), &after) == 0 &&
           after.st_ino != before.st_ino;
#endif
}

void save(benchmark::State& state) {
    const BindingTable table = makeBindingTable(static_cast<std::size_t>(state.range(0)));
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
    if (!saved || readFileBytes(productFile) != bytes || readFileBytes(baselineFile) != bytes) {
        state.SkipWithError("a save failed or left other bytes than the table's");
    }
    if (!savesByRename(productFile, table)) {
        state.SkipWithError("the save did not replace the file by renaming a temporary");
    }
    reportBindings(state, table.size());
}

void load(benchmark::State& state) {
    const BindingTable table = makeBindingTable(static_cast<std::size_t>(state.range(0)));
    const TempFolder folder;
    const std::filesystem::path file = folder.path() / kBindingFileName;
    if (!saveBindingFile(file, table)) {
        state.SkipWithError("cannot write the file to load");
        return;
    }
    BindingTable loaded;
    bool read = true;
    std::optional<LineCount> lines;
    runPaired(
        state, 1, [&] { read = loadBindingFile(file, loaded) == LoadResult::Loaded && read; },
        [&] {
            lines = readAndSplitLines(file);
            benchmark::DoNotOptimize(lines);
        },
        // Loading adds to the table, so each load starts from an empty one; freeing
        // the last is not part of loading.
        [&] { loaded.clear(); });
    BindingTable check;
    if (!read || loadBindingFile(file, check) != LoadResult::Loaded || check != table || !lines ||
        lines->lines != table.size()) {
        state.SkipWithError("a load failed or read other bindings than were saved");
    }
    reportBindings(state, table.size());
}

void fileSizes(benchmark::internal::Benchmark* benchmark) {
    for (const std::size_t size : kTableSizes) {
        benchmark->Arg(static_cast<std::int64_t>(size));
    }
    benchmark->Arg(static_cast<std::int64_t>(kGrowthCheckSize));
    benchmark->Unit(benchmark::kMicrosecond)->UseManualTime();
}

} // namespace

BENCHMARK(save)->Name("save/gorvane")->Apply(fileSizes);
BENCHMARK(load)->Name("load/gorvane")->Apply(fileSizes);
