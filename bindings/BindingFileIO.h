// The binding file on disk: loaded whole into the table, saved whole from it.
// Both are silent: a caller that ignores the result sees nothing go wrong.
#pragma once

#include <filesystem>

#include "BindingTable.h"

enum class LoadResult {
    Loaded,     // the file was read whole and its bindings added
    Missing,    // no such file (or no such folder): the normal first start
    Unreadable, // the file may hold bindings, but they could not be read
};

// Adds the bindings of the file at `path` to `table`. Unless the file was read
// whole, the table stays as it was.
LoadResult loadBindingFile(const std::filesystem::path& path, BindingTable& table);

// Replaces the file at `path` with `table`, never leaving it torn; on failure the
// old file stays as it was and false is returned.
bool saveBindingFile(const std::filesystem::path& path, const BindingTable& table);
