// Replacing a file's whole content so that a crash, a full disk or a failing call
// at any point leaves either the old content or the new, never a torn file, and so
// that the result is never worse than a plain truncating rewrite of the file. Each
// platform has its own file (ReplaceFilePosix.cpp, ReplaceFileWindows.cpp); both keep
// the operating system's part to plain calls (open, write, fsync, rename, readlink,
// fchown, fsetxattr, ...; their Win32 counterparts) so that tests can make each fail.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace gorvane {

// Writes `bytes` to a new temporary file beside `target` (beside the file a symbolic
// link leads to), gives it the old file's owner, permissions and extended attributes,
// flushes it to disk and renames it over the old one. A file a plain rewrite could
// not open (read-only) is left untouched and that open's error returned. Where a
// rename would lose what a plain rewrite keeps (a folder that takes no new entries, a
// file with several names, an owner or an attribute that cannot be given back), cannot
// be made (a file that is a mount point: EBUSY, EXDEV), or the temporary finds the disk
// or the quota full (ENOSPC, EDQUOT), the file is rewritten in place, its space
// reserved first: a new content that the old file's blocks cannot hold then fails
// before a byte changes. Returns none once the new content is in place and flushed,
// else the failed call's error (errno, GetLastError on Windows); then no temporary is
// left, and the old file is whole unless an in-place rewrite failed after its first
// write. The folder itself is never created.
std::error_code replaceFileContents(const std::filesystem::path& target, std::string_view bytes);

// Makes a new file holding `bytes`, flushed to disk, and never touches one that is
// there: a name already taken (by a file, a folder or a link) fails. On any failure
// no file is left at `path`. Returns the failed call's error, or none.
std::error_code writeNewFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace gorvane
