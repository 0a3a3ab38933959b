// The binding file on disk: loaded whole into the table, saved whole from it.
// Both are silent: a caller that ignores the result sees nothing go wrong.
#pragma once

#include <filesystem>

#include "BindingTable.h"

// Adds the bindings of the file at `path` to `table`. A file that is missing or
// cannot be read leaves the table as it was and returns false.
bool loadBindingFile(const std::filesystem::path& path, BindingTable& table);

// Replaces the file at `path` with `table`, never leaving it torn; on failure the
// old file stays as it was and false is returned.
bool saveBindingFile(const std::filesystem::path& path, const BindingTable& table);
