// The replace and the new file on Linux.
#include "bindings/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "bindings/TemporaryName.h"

namespace gorvane {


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
    for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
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

} // namespace gorvane
