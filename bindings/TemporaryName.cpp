// The temporary's name.
#include "bindings/TemporaryName.h"

#include <atomic>
#include <string>

namespace gorvane {

std::filesystem::path temporaryPathFor(const std::filesystem::path& target, unsigned long processId) {
    // Atomic: two threads may save at once.
    static std::atomic<unsigned long> nextNumber{0};
    std::filesystem::path temporary = target;
    temporary += ".tmp" + std::to_string(processId) + "-" + std::to_string(nextNumber++);
    return temporary;
}

} // namespace gorvane
