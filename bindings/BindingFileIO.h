// The binding file on disk: loaded whole into the table, saved whole from it.
// Both are silent: a caller that ignores the result sees nothing go wrong.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "bindings/BindingFile.h"
#include "bindings/BindingTable.h"

namespace gorvane {

// Said while a binding file that exists could not be read: at that load, and at
// each save refused until the next (also the settings page's warning).
inline constexpr const char* kBindingsNotLoaded = "Bindings not loaded: preset_bindings.cfg could not be read";
inline constexpr const char* kBindingsNotSaved =
    "Bindings not saved: preset_bindings.cfg could not be read when Gorvane loaded";

// Said once for each save that failed, naming the file and the system's reason;
// the settings page shows it until a save succeeds.
std::string saveFailedMessage(const std::string& path, const std::string& reason);

enum class LoadResult {
    Loaded,     // the file was read whole and its bindings added
    Missing,    // no such file (or no such folder): the normal first start
    Unreadable, // the file may hold bindings, but they could not be read
};

// The file's bytes, read whole, unless it is missing or could not be read.
struct FileRead {
    LoadResult result = LoadResult::Missing;
    std::string bytes;
};
FileRead readBindingBytes(const std::filesystem::path& path);

// Adds the bindings of the file at `path` to `table`, and gives the lines that added
// nothing to `unread` when it is given. Unless the file was read whole, the table
// stays as it was and no line is unread.
LoadResult loadBindingFile(const std::filesystem::path& path, BindingTable& table, UnreadLines* unread = nullptr);

// Replaces the file at `path` with `table`, never leaving it torn; on failure the
// old file stays as it was and false is returned.
bool saveBindingFile(const std::filesystem::path& path, const BindingTable& table);

// The same for bytes already formatted: none when they are in place, else the failed
// call's error, whose message() is the reason saveFailedMessage gives.
std::error_code saveBindingBytes(const std::filesystem::path& path, std::string_view bytes);

} // namespace gorvane
