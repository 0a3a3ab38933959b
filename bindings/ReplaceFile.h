// Replacing a file's whole content so that a crash, a full disk or a failing call
// at any point leaves either the old content or the new, never a torn file, and so
// that the result is never worse than a plain truncating rewrite of the file.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace gorvane {

// Writes `bytes` to a new temporary file beside `target` (beside the file a symbolic
// link leads to), gives it the old file's owner, permissions and extended attributes,
// flushes it to disk and renames it over the old one. A file a plain rewrite could
// not open (read-only) is left untouched and false returned. Where a rename would lose
// what a plain rewrite keeps (a folder that takes no new entries, a file with several
// names, an owner or an attribute that cannot be given back), cannot be made (a file
// that is a mount point: EBUSY, EXDEV), or the temporary finds the disk or the quota
// full (ENOSPC, EDQUOT), the file is rewritten in place, its space reserved first: a
// new content that the old file's blocks cannot hold then fails before a byte changes.
// On failure no temporary is left and errno (GetLastError on Windows) tells the failed
// call's error; the old file is whole unless an in-place rewrite failed after its first
// write. Returns whether the new content is in place and flushed; the folder itself is
// never created.
bool replaceFileContents(const std::filesystem::path& target, std::string_view bytes);

// Makes a new file holding `bytes`, flushed to disk, and never touches one that is
// there: a name already taken (by a file, a folder or a link) fails. On any failure
// no file is left at `path`. Returns the failed call's error, or none.
std::error_code writeNewFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace gorvane
