// Crash-safe file replacement: write a temporary, flush, rename over the target; and
// making a new file that never replaces one. The replace never does worse than a
// plain truncating rewrite would: a file that rewrite could not open stays untouched,
// a link stays a link, the owner, permissions and extended attributes (access lists)
// stay, and where a rename cannot keep those (a folder that takes no new entries, a
// file with several names, an owner we may not give a file to, an attribute we may not
// set, a file that is a mount point) or the disk has no room for a temporary beside
// the old file, the file is rewritten in place.
// The operating system's part is kept to plain calls (open, write, fsync, rename,
// readlink, fchown, fsetxattr, ...; their Win32 counterparts) so that tests can make
// each fail.
// The file, top to bottom:
//   [SECTION] Temporary names
//   [SECTION] Windows: writing, reserving room, rewriting in place
//   [SECTION] Windows: the replace
//   [SECTION] Windows: a new file
//   [SECTION] Linux: writing and flushing
//   [SECTION] Linux: the file a link names
//   [SECTION] Linux: extended attributes
//   [SECTION] Linux: rewriting in place
//   [SECTION] Linux: the replace
//   [SECTION] Linux: a new file
#include "bindings/ReplaceFile.h"

#include <algorithm>
#include <atomic>
#include <string>

#ifdef _WIN32
#  include <windows.h>
#else
#  include <cerrno>
#  include <climits>
#  include <fcntl.h>
#  include <sys/resource.h>
#  include <sys/stat.h>
#  include <sys/xattr.h>
#  include <unistd.h>

#  include <vector>
#endif

namespace gorvane {

//-----------------------------------------------------------------------------
// [SECTION] Temporary names
//-----------------------------------------------------------------------------

namespace {

// Unique within the process by the counter (atomic: two threads may save at
// once) and across processes by the id; a name left behind by a killed process of
// the same id is skipped as taken.
std::filesystem::path temporaryPathFor(const std::filesystem::path& target, unsigned long processId) {
    static std::atomic<unsigned long> nextNumber{0};
    std::filesystem::path temporary = target;
    temporary += ".tmp" + std::to_string(processId) + "-" + std::to_string(nextNumber++);
    return temporary;
}

constexpr int kNameAttempts = 100;

} // namespace

#ifdef _WIN32

//-----------------------------------------------------------------------------
// [SECTION] Windows: writing, reserving room, rewriting in place
//-----------------------------------------------------------------------------

// Windows: the plain write to measure against is an ofstream's, which opens with
// GENERIC_WRITE, sharing reading and writing, and truncates. A replace cannot keep
// what it keeps where the file has other names, where the folder takes no new file
// or the disk no temporary, and where another program holds the file open without
// delete sharing (ReplaceFileW needs to delete the old name); there the file is
// rewritten in place.

namespace {

bool writeAll(HANDLE file, std::string_view bytes) {
    constexpr std::size_t kLargestWrite = 1u << 30;
    while (!bytes.empty()) {
        const DWORD request = static_cast<DWORD>(bytes.size() < kLargestWrite ? bytes.size() : kLargestWrite);
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), request, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// Closes a handle on a path that has already failed, keeping that failure's error.
bool closeAfterFailure(HANDLE file) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(error);
    return false;
}

// Gives up on the temporary, keeping the error of the call that failed.
bool abandon(HANDLE file, const std::filesystem::path& temporary) {
    const DWORD error = GetLastError();
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    DeleteFileW(temporary.c_str());
    SetLastError(error);
    return false;
}

// A full disk or a full quota. The plain write's truncation frees the old file's
// clusters for its own writes, so a new table that fits in them saves there though
// a temporary beside it finds no room.
bool noRoom(DWORD error) {
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL || error == ERROR_DISK_QUOTA_EXCEEDED;
}

// The plain write's open, without truncating.
HANDLE openAsThePlainWrite(const std::filesystem::path& target) {
    return CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Makes room for `size` bytes in the open file, whose size and allocation are
// `standard`, before a byte of it changes, so that a full disk fails the save with
// the old content whole. A file that has the room already needs nothing (and a
// smaller allocation would cut it). Where the file system cannot reserve (Wine
// answers "not implemented"), the free space of the file's volume stands in: a
// rewrite it cannot hold fails here, any other is tried as the plain write would.
bool reserve(HANDLE file, const FILE_STANDARD_INFO& standard, const std::filesystem::path& target, std::size_t size) {
    const ULONGLONG wanted = size;
    const ULONGLONG allocated = static_cast<ULONGLONG>(standard.AllocationSize.QuadPart);
    if (wanted <= allocated) {
        return true;
    }
    FILE_ALLOCATION_INFO allocation = {};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(wanted);
    if (SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation)) {
        return true;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_CALL_NOT_IMPLEMENTED && error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION &&
        error != ERROR_INVALID_PARAMETER) {
        return false;
    }
    const std::filesystem::path folder = target.parent_path();
    ULARGE_INTEGER available = {};
    if (GetDiskFreeSpaceExW(folder.empty() ? nullptr : folder.c_str(), &available, nullptr, nullptr) &&
        available.QuadPart < wanted - allocated) {
        SetLastError(ERROR_DISK_FULL);
        return false;
    }
    return true;
}

// Rewrites the open file itself, from its start, and closes it. Only a longer old
// file has its end set: Wine sets an end at or beyond the current one by writing a
// byte past it, which a full disk refuses.
bool rewriteInPlace(HANDLE file, const std::filesystem::path& target, std::string_view bytes) {
    FILE_STANDARD_INFO standard = {};
    const bool rewritten =
        GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) &&
        reserve(file, standard, target, bytes.size()) && writeAll(file, bytes) &&
        (static_cast<ULONGLONG>(standard.EndOfFile.QuadPart) <= bytes.size() || SetEndOfFile(file)) &&
        FlushFileBuffers(file);
    return rewritten ? CloseHandle(file) != 0 : closeAfterFailure(file);
}

} // namespace

//-----------------------------------------------------------------------------
// [SECTION] Windows: the replace
//-----------------------------------------------------------------------------

bool replaceFileContents(const std::filesystem::path& target, std::string_view bytes) {
    // The plain write's own open, without truncating, and asking for the right to
    // delete as well. A file the plain write could not open stays untouched (a
    // read-only file, a folder). One it can open but this open cannot is one no
    // replace could remove (held without delete sharing, or not the user's to
    // delete): its handle comes from the plain write's open, for an in-place rewrite.
    HANDLE old = CreateFileW(target.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool replaceable = old != INVALID_HANDLE_VALUE;
    if (!replaceable && GetLastError() != ERROR_FILE_NOT_FOUND) {
        old = openAsThePlainWrite(target);
        if (old == INVALID_HANDLE_VALUE) {
            return false;
        }
    }
    const bool exists = old != INVALID_HANDLE_VALUE;
    FILE_STANDARD_INFO standard = {};
    if (exists && !GetFileInformationByHandleEx(old, FileStandardInfo, &standard, sizeof standard)) {
        return closeAfterFailure(old);
    }
    // A replace would part this name from the file's other names.
    if (exists && (!replaceable || standard.NumberOfLinks > 1)) {
        return rewriteInPlace(old, target, bytes);
    }

    std::filesystem::path temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kNameAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = temporaryPathFor(target, GetCurrentProcessId());
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (file == INVALID_HANDLE_VALUE && exists && (GetLastError() == ERROR_ACCESS_DENIED || noRoom(GetLastError()))) {
        // The folder takes no new file, or the disk none, but the file itself may
        // still be written.
        return rewriteInPlace(old, target, bytes);
    }
    if (file == INVALID_HANDLE_VALUE) {
        return exists ? closeAfterFailure(old) : false;
    }
    if (!writeAll(file, bytes) || !FlushFileBuffers(file)) {
        if (exists && noRoom(GetLastError())) {
            // The temporary goes first, giving back the clusters it took.
            abandon(file, temporary);
            return rewriteInPlace(old, target, bytes);
        }
        if (exists) {
            closeAfterFailure(old);
        }
        return abandon(file, temporary);
    }
    // The old file's handle goes before the replace, which deletes the old name.
    if (exists && !CloseHandle(old)) {
        return abandon(file, temporary);
    }
    if (!CloseHandle(file)) {
        return abandon(INVALID_HANDLE_VALUE, temporary);
    }
    // A new file has nothing to keep: a write-through move, which returns only once
    // the new name is on disk.
    if (!exists) {
        return MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
               abandon(INVALID_HANDLE_VALUE, temporary);
    }
    // ReplaceFileW gives the new content the old file's attributes, permissions and
    // streams; Wine's leaves the attributes behind, so the temporary takes them first.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (attributes == INVALID_FILE_ATTRIBUTES || (kept != 0 && !SetFileAttributesW(temporary.c_str(), kept))) {
        return abandon(INVALID_HANDLE_VALUE, temporary);
    }
    if (ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, 0, nullptr, nullptr)) {
        return true;
    }
    // Another program took the file without delete sharing since it was opened
    // above: the old file keeps its name, and is rewritten in place if the plain
    // write's open still can.
    const DWORD error = GetLastError();
    abandon(INVALID_HANDLE_VALUE, temporary);
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_UNABLE_TO_REMOVE_REPLACED) {
        SetLastError(error);
        return false;
    }
    const HANDLE reopened = openAsThePlainWrite(target);
    return reopened != INVALID_HANDLE_VALUE && rewriteInPlace(reopened, target, bytes);
}

//-----------------------------------------------------------------------------
// [SECTION] Windows: a new file
//-----------------------------------------------------------------------------

std::error_code writeNewFile(const std::filesystem::path& path, std::string_view bytes) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool written = file != INVALID_HANDLE_VALUE && writeAll(file, bytes) && FlushFileBuffers(file);
    if (file != INVALID_HANDLE_VALUE && (!written || !CloseHandle(file))) {
        abandon(written ? INVALID_HANDLE_VALUE : file, path);
    } else if (written) {
        return {};
    }
    return {static_cast<int>(GetLastError()), std::system_category()};
}

#else

//-----------------------------------------------------------------------------
// [SECTION] Linux: writing and flushing
//-----------------------------------------------------------------------------

namespace {

// Linux's own limit on links followed in one path (beyond it, ELOOP).
constexpr int kMostLinks = 40;

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return false;
        }
        if (written == 0) {
            // Not seen for regular files, but retrying would spin for ever.
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Closes a descriptor on a path that has already failed, keeping that failure's errno.
bool closeAfterFailure(int fd) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return false;
}

bool abandon(int fd, const std::filesystem::path& temporary) {
    const int error = errno;
    if (fd >= 0) {
        ::close(fd);
    }
    ::unlink(temporary.c_str());
    errno = error;
    return false;
}

// A full disk or a full quota. The plain rewrite's truncation frees the old file's
// blocks for its own writes, so a new table that fits in them saves there though a
// temporary beside it finds no room.
bool noRoom(int error) {
    return error == ENOSPC || error == EDQUOT;
}

// The rename lives in the folder's entries, so the folder is flushed too.
bool syncFolder(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

//-----------------------------------------------------------------------------
// [SECTION] Linux: the file a link names
//-----------------------------------------------------------------------------

// The name a plain rewrite really writes to: symbolic links followed to their last
// target, which may not exist yet (a dangling link names the file the plain rewrite
// would create). realpath would refuse that missing last target.
bool finalName(const std::filesystem::path& target, std::filesystem::path& file) {
    file = target;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        char text[PATH_MAX];
        const ssize_t length = ::readlink(file.c_str(), text, sizeof text);
        if (length < 0) {
            // EINVAL: not a link; ENOENT: nothing there yet. Either way, this is the name.
            return errno == EINVAL || errno == ENOENT;
        }
        if (static_cast<std::size_t>(length) == sizeof text) {
            errno = ENAMETOOLONG;
            return false;
        }
        // A relative link is read from the folder that holds the link.
        const std::filesystem::path next(std::string(text, static_cast<std::size_t>(length)));
        file = next.is_absolute() ? next : file.parent_path() / next;
    }
    errno = ELOOP;
    return false;
}

//-----------------------------------------------------------------------------
// [SECTION] Linux: extended attributes
//-----------------------------------------------------------------------------

// The names of a file's extended attributes, as flistxattr lists them (each ended by a
// NUL). A file system without them has none.
bool attributeNames(int fd, std::string& names) {
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            names.clear();
            return errno == ENOTSUP;
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t listed = size == 0 ? 0 : ::flistxattr(fd, names.data(), names.size());
        if (listed >= 0) {
            names.resize(static_cast<std::size_t>(listed));
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
        // The list grew between the two calls: ask again.
    }
}

std::vector<std::string> splitNames(const std::string& names) {
    std::vector<std::string> split;
    for (std::size_t at = 0; at < names.size();) {
        const std::size_t end = names.find('\0', at);
        split.push_back(names.substr(at, end - at));
        at = end == std::string::npos ? names.size() : end + 1;
    }
    return split;
}

bool attributeValue(int fd, const std::string& name, std::string& value) {
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) {
            return false;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
}

// Gives the temporary exactly the old file's extended attributes: its access list and
// any others, and none it lacks (a folder's default access list gives every new file
// one). Called after the mode is set: the access list's mask then stands for the group
// bits, as it does on the old file. False when one cannot be read, removed or set (not
// supported there, not permitted): the rename would then lose what a plain rewrite keeps.
bool copyAttributes(int from, int to) {
    std::string fromList;
    std::string toList;
    if (!attributeNames(from, fromList) || !attributeNames(to, toList)) {
        return false;
    }
    std::vector<std::string> wanted = splitNames(fromList);
    for (const std::string& name : splitNames(toList)) {
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() && ::fremovexattr(to, name.c_str()) != 0) {
            return false;
        }
    }
    constexpr const char* kAccessList = "system.posix_acl_access";
    std::stable_partition(wanted.begin(), wanted.end(), [&](const std::string& name) { return name != kAccessList; });
    std::string value;
    for (const std::string& name : wanted) {
        if (!attributeValue(from, name, value) || ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) {
            return false;
        }
    }
    return true;
}

//-----------------------------------------------------------------------------
// [SECTION] Linux: rewriting in place
//-----------------------------------------------------------------------------

// Rewrites the open file itself and closes it, for when a renamed temporary cannot keep
// what the plain rewrite keeps. The space is reserved first, so that a full disk fails
// before the first byte changes. The reservation keeps the size: posix_fallocate would
// grow the file with zero bytes at once, and a write failing after it would leave
// them behind the old content. Keep-size reservations are not held to the file-size
// limit, only the writes are, and those would stop half-way: the limit is checked here.
bool rewriteInPlace(int fd, const struct stat& status, std::string_view bytes) {
    if (!S_ISREG(status.st_mode)) {
        // A device or a pipe has no space to reserve, length to cut or data to flush.
        return writeAll(fd, bytes) ? ::close(fd) == 0 : closeAfterFailure(fd);
    }
    const off_t size = static_cast<off_t>(bytes.size());
    rlimit sizeLimit = {};
    if (::getrlimit(RLIMIT_FSIZE, &sizeLimit) == 0 && sizeLimit.rlim_cur != RLIM_INFINITY &&
        bytes.size() > sizeLimit.rlim_cur) {
        errno = EFBIG;
        return closeAfterFailure(fd);
    }
    // A file system that cannot reserve gets the plain rewrite's chances, no worse.
    const bool reserved = size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0 || errno == EOPNOTSUPP;
    if (!reserved || !writeAll(fd, bytes) || ::ftruncate(fd, size) != 0 || ::fsync(fd) != 0) {
        return closeAfterFailure(fd);
    }
    return ::close(fd) == 0;
}

} // namespace

//-----------------------------------------------------------------------------
// [SECTION] Linux: the replace
//-----------------------------------------------------------------------------

bool replaceFileContents(const std::filesystem::path& target, std::string_view bytes) {
    std::filesystem::path file;
    if (!finalName(target, file)) {
        return false;
    }
    // The plain rewrite's own open, without truncating: a file it could not open stays
    // untouched. The descriptor tells the file's owner, mode and names, and serves the
    // in-place rewrite if one is needed.
    const int old = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (old < 0 && errno != ENOENT) {
        return false;
    }
    struct stat oldStatus = {};
    if (old >= 0 && ::fstat(old, &oldStatus) != 0) {
        return closeAfterFailure(old);
    }
    // A rename would part this name from the file's other names, and would put a
    // regular file where a device or a pipe was (a link to /dev/null, say).
    if (old >= 0 && (oldStatus.st_nlink > 1 || !S_ISREG(oldStatus.st_mode))) {
        return rewriteInPlace(old, oldStatus, bytes);
    }

    // Private until it has the old file's owner and permissions; a new file gets what
    // the plain rewrite would create (0666 less the umask).
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        temporary = temporaryPathFor(file, static_cast<unsigned long>(::getpid()));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old >= 0 ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0 && old >= 0 && (errno == EACCES || errno == EPERM || errno == EROFS || noRoom(errno))) {
        // The folder takes no new entries, or the disk no new file, but the file itself
        // may still be written.
        return rewriteInPlace(old, oldStatus, bytes);
    }
    if (fd < 0) {
        return old >= 0 ? closeAfterFailure(old) : false;
    }
    // The old file stays open until the temporary has taken its place, for an in-place
    // rewrite instead. The temporary goes first, giving back any blocks it took.
    const auto inPlace = [&](int temporaryFd) {
        abandon(temporaryFd, temporary);
        return rewriteInPlace(old, oldStatus, bytes);
    };
    const auto giveUp = [&](int temporaryFd) {
        if (old >= 0) {
            closeAfterFailure(old);
        }
        return abandon(temporaryFd, temporary);
    };
    if (old >= 0) {
        // Only root may give a file away (EPERM), and an owner or group at its quota
        // takes no new file (EDQUOT): either way the file is rewritten in place.
        // chown may clear set-ID bits, so the mode comes after it.
        const bool owned = ::fchown(fd, oldStatus.st_uid, oldStatus.st_gid) == 0;
        if (!owned && (errno == EPERM || errno == EDQUOT)) {
            return inPlace(fd);
        }
        if (!owned || ::fchmod(fd, oldStatus.st_mode & 07777) != 0) {
            return giveUp(fd);
        }
        if (!copyAttributes(old, fd)) {
            return inPlace(fd);
        }
    }
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        return old >= 0 && noRoom(errno) ? inPlace(fd) : giveUp(fd);
    }
    // Linux releases the descriptor even when close fails, so it is not closed again.
    if (::close(fd) != 0) {
        return giveUp(-1);
    }
    // A file that is a mount point (EBUSY) or on another file system than its folder's
    // entry (EXDEV) cannot be renamed over, though a plain rewrite writes it.
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        return old >= 0 && (errno == EBUSY || errno == EXDEV) ? inPlace(-1) : giveUp(-1);
    }
    if (old >= 0) {
        // Never written through, so its close has nothing to report about the new content.
        ::close(old);
    }
    return syncFolder(file);
}

//-----------------------------------------------------------------------------
// [SECTION] Linux: a new file
//-----------------------------------------------------------------------------

std::error_code writeNewFile(const std::filesystem::path& path, std::string_view bytes) {
    // O_EXCL takes no existing name, and follows no link, even a dangling one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const bool written = fd >= 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Linux releases the descriptor even when close fails, so it is not closed again.
    if (written && ::close(fd) == 0 && syncFolder(path)) {
        return {};
    }
    if (fd >= 0) {
        abandon(written ? -1 : fd, path);
    }
    return {errno, std::generic_category()};
}

#endif

} // namespace gorvane
