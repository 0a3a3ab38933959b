// The temporary a replace writes beside its target: its name, and the trying of names
// until one is free. The same on every platform; only the call that makes the file
// differs.
#pragma once

#include <filesystem>
#include <system_error>

namespace gorvane {

// "<target>.tmp<process id>-<n>", n counting the names this process has given out.
// Unique within the process by the counter and across processes by the id; a name
// left behind by a killed process of the same id is met as taken.
std::filesystem::path temporaryPathFor(const std::filesystem::path& target, unsigned long processId);

inline constexpr int kTemporaryNameAttempts = 100;

// Makes a new file under a fresh temporary name beside `target`: `create` tries one
// name and returns its error, and a name that fails as `taken` is passed over, up to
// kTemporaryNameAttempts names. `temporary` is then the name made, or empty.
template <typename Create>
std::error_code createTemporary(const std::filesystem::path& target, unsigned long processId,
                                const std::error_code& taken, Create create, std::filesystem::path& temporary) {
    std::error_code error;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        temporary = temporaryPathFor(target, processId);
        error = create(temporary);
        if (error != taken) {
            break;
        }
    }
    if (error) {
        temporary.clear();
    }
    return error;
}

} // namespace gorvane
