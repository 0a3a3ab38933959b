// The count of live value handles.
#include "LiveWrappers.h"

#include <atomic>

#include "WrapperState.h"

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
