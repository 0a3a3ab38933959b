// Replacing a file's whole content so that a crash, a full disk or a failing call
// at any point leaves either the old content or the new, never a torn file.
#pragma once

#include <filesystem>
#include <string_view>

// Writes `bytes` to a new temporary file beside `target`, flushes it to disk and
// renames it over `target`. On failure the old file is untouched, the temporary is
// gone and errno (GetLastError on Windows) tells the failed call's error. Returns
// whether the new content is in place and flushed; the folder itself is never created.
bool replaceFileContents(const std::filesystem::path& target, std::string_view bytes);
