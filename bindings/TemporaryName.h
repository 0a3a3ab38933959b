// The name of the temporary a replace writes beside its target, the same on every
// platform.
#pragma once

#include <filesystem>
#include <system_error>

namespace gorvane {

// "<target>.tmp<process id>-<n>", n counting the names this process has given out.
// Unique within the process by the counter and across processes by the id; a name
// left behind by a killed process of the same id is met as taken.
std::filesystem::path temporaryPathFor(const std::filesystem::path& target, unsigned long processId);

inline constexpr int kTemporaryNameAttempts = 100;

} // namespace gorvane
