// Instructions per load of the binding file, and per read of it by the baseline,
// at 1 000 and 100 000 bindings: whether a binding costs the same at both sizes,
// which timings on a shared machine cannot resolve. Run under
//   valgrind --tool=callgrind --collect-atstart=no gorvane_load_instructions
// Collection is on only around the measured loads of each case, and each case is
// dumped as its own part, named "<case> loads=<n>"; bench/report.py reads them.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <string>

#include "bench/BaselineFile.h"
#include "bench/BenchFixtures.h"
#include "bindings/BindingFile.h"
#include "bindings/BindingFileIO.h"
#include "tests/support/TempFolder.h"

using namespace gorvane;

namespace {

constexpr int kMeasuredLoads = 3;

template <typename Load>
void countLoads(const std::string& name, Load load) {
    load(); // first touches of the file and the heap
    CALLGRIND_TOGGLE_COLLECT;
    for (int round = 0; round < kMeasuredLoads; ++round) {
        load();
    }
    CALLGRIND_TOGGLE_COLLECT;
    const std::string part = name + " loads=" + std::to_string(kMeasuredLoads);
    CALLGRIND_DUMP_STATS_AT(part.c_str());
}

} // namespace

int main() {
    if (!RUNNING_ON_VALGRIND) {
        std::fprintf(stderr, "run under: valgrind --tool=callgrind --collect-atstart=no gorvane_load_instructions\n");
        return 2;
    }
    const TempFolder folder;
    const std::filesystem::path file = folder.path() / kBindingFileName;
    for (const std::size_t bindings : {std::size_t{1000}, kGrowthCheckSize}) {
        const BindingTable table = makeBindingTable(bindings);
        if (!saveBindingFile(file, table)) {
            std::fprintf(stderr, "cannot write the file to load\n");
            return 1;
        }
        const std::string size = std::to_string(bindings);
        // Each load starts from an empty table, made and freed outside the count.
        BindingTable loaded[kMeasuredLoads + 1];
        int next = 0;
        bool read = true;
        countLoads("load/gorvane/" + size,
                   [&] { read = loadBindingFile(file, loaded[next++]) == LoadResult::Loaded && read; });
        bool split = true;
        countLoads("load/baseline/" + size, [&] { split = readAndSplitLines(file).has_value() && split; });
        if (!read || loaded[kMeasuredLoads] != table || !split) {
            std::fprintf(stderr, "a load failed or read other bindings than were saved\n");
            return 1;
        }
    }
    return 0;
}
