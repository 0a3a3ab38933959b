// The count of live value handles.
#include "sandbox/pluginsdk/LiveWrappers.h"

#include <atomic>

#include "sandbox/pluginsdk/WrapperState.h"

namespace sandbox {

namespace {
std::atomic<std::size_t> liveWrappers{0};
}

void countWrapperCreated() {
    ++liveWrappers;
}

void countWrapperDestroyed() {
    --liveWrappers;
}

std::size_t liveWrapperCount() {
    return liveWrappers;
}

} // namespace sandbox
