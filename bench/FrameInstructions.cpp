// Instructions per frame of the settings page and of its baseline, counted by
// callgrind, which counts exactly where timings wobble. Run under
//   valgrind --tool=callgrind --collect-atstart=no gorvane_frame_instructions
// Collection is on only around the measured frames of each case, and each case is
// dumped as its own part, named "<case> frames=<n>"; bench/report.py reads them.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <string>

#include "bench/BenchFixtures.h"
#include "tests/support/HeadlessFrame.h"
#include "bench/PanelPages.h"

namespace {

constexpr int kMeasuredFrames = 20;

template <typename Page>
void countFrames(const std::string& name, HeadlessFrame& frame, Page& page) {
    frame.runFrames(page, kWarmUpFrames);
    CALLGRIND_TOGGLE_COLLECT;
    frame.runFrames(page, kMeasuredFrames);
    CALLGRIND_TOGGLE_COLLECT;
    const std::string part = name + " frames=" + std::to_string(kMeasuredFrames);
    CALLGRIND_DUMP_STATS_AT(part.c_str());
}

} // namespace

int main() {
    if (!RUNNING_ON_VALGRIND) {
        std::fprintf(stderr, "run under: valgrind --tool=callgrind --collect-atstart=no gorvane_frame_instructions\n");
        return 2;
    }
    for (const std::size_t bindings : kTableSizes) {
        const std::string size = std::to_string(bindings);
        {
            HeadlessFrame frame;
            SettingsPage page(frame, bindings);
            countFrames("panel/gorvane/" + size, frame, page);
        }
        {
            HeadlessFrame frame;
            SettingsPage page(frame, bindings);
            if (!page.openFirstInEditMode(frame)) {
                std::fprintf(stderr, "the first binding did not open in edit mode\n");
                return 1;
            }
            countFrames("panel/gorvane_editing/" + size, frame, page);
        }
        {
            HeadlessFrame frame;
            BareHeadersPage page(bindings);
            countFrames("panel/baseline/" + size, frame, page);
        }
    }
    return 0;
}
