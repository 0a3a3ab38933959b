// The ordered list of host calls.
#include "sandbox/pluginsdk/HostCallLog.h"

#include <utility>

namespace sandbox {

// Appends and reads under one mutex, handing readers a copy they can walk unlocked.
void HostCallLog::record(std::string name, std::string argument) {
    const std::lock_guard<std::mutex> lock(mutex);
    // Making room first caps the list at 4096: the 4097th call pushes out the first.
    if (recorded.size() == kKept) {
        recorded.pop_front();
    }
    recorded.push_back(HostCall{std::move(name), std::move(argument)});
}

std::vector<HostCall> HostCallLog::calls() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return std::vector<HostCall>(recorded.begin(), recorded.end());
}

void HostCallLog::clear() {
    const std::lock_guard<std::mutex> lock(mutex);
    recorded.clear();
}

} // namespace sandbox
