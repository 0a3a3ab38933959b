// The replace and the new file on Linux. The plain rewrite to measure against opens
// with O_WRONLY | O_CREAT | O_TRUNC and writes; where a renamed temporary cannot keep
// what it keeps, the old file is rewritten in place.
// The file, top to bottom:
//   [SECTION] Errors, writing and flushing
//   [SECTION] The file a link names
//   [SECTION] Extended attributes
//   [SECTION] The old file: opening it, rewriting it in place
//   [SECTION] The steps of a replace by a temporary
//   [SECTION] The replace
//   [SECTION] A new file
#include "bindings/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "bindings/TemporaryName.h"

namespace gorvane {

namespace {

//-----------------------------------------------------------------------------
// [SECTION] Errors, writing and flushing
//-----------------------------------------------------------------------------

// Linux's own limit on links followed in one path (beyond it, ELOOP).
constexpr int kMostLinks = 40;

// The error of the call that has just failed.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

// None when the call just made succeeded, else its error.
std::error_code errorUnless(bool succeeded) {
    return succeeded ? std::error_code() : lastError();
}

// A full disk or a full quota. The plain rewrite's truncation frees the old file's
// blocks for its own writes, so a new table that fits in them saves there though a
// temporary beside it finds no room.
bool noRoom(const std::error_code& error) {
    return error.value() == ENOSPC || error.value() == EDQUOT;
}

std::error_code writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return lastError();
        }
        if (written == 0) {
            // Not seen for regular files, but retrying would spin for ever.
            return std::make_error_code(std::errc::io_error);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::error_code writeAndFlush(int fd, std::string_view bytes) {
    const std::error_code error = writeAll(fd, bytes);
    return error ? error : errorUnless(::fsync(fd) == 0);
}

// The rename lives in the folder's entries, so the folder is flushed too.
std::error_code syncFolder(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return lastError();
    }
    const std::error_code error = errorUnless(::fsync(fd) == 0);
    ::close(fd);
    return error;
}

// A file made here and not yet complete: removed if given up.
struct NewFile {
    std::filesystem::path path; // empty: none made, or renamed into place
    int fd = -1;                // -1: closed
};

std::error_code closeNewFile(NewFile& file) {
    // Linux releases the descriptor even when close fails, so it is not closed again.
    return errorUnless(::close(std::exchange(file.fd, -1)) == 0);
}

void abandon(NewFile& file) {
    if (file.fd >= 0) {
        ::close(std::exchange(file.fd, -1));
    }
    if (!file.path.empty()) {
        ::unlink(file.path.c_str());
    }
}

//-----------------------------------------------------------------------------
// [SECTION] The file a link names
//-----------------------------------------------------------------------------

// The name a plain rewrite really writes to: symbolic links followed to their last
// target, which may not exist yet (a dangling link names the file the plain rewrite
// would create). realpath would refuse that missing last target.
std::error_code finalName(const std::filesystem::path& target, std::filesystem::path& file) {
    file = target;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        char text[PATH_MAX];
        const ssize_t length = ::readlink(file.c_str(), text, sizeof text);
        if (length < 0) {
            // EINVAL: not a link; ENOENT: nothing there yet. Either way, this is the name.
            return errno == EINVAL || errno == ENOENT ? std::error_code() : lastError();
        }
        if (static_cast<std::size_t>(length) == sizeof text) {
            return std::make_error_code(std::errc::filename_too_long);
        }
        // A relative link is read from the folder that holds the link.
        const std::filesystem::path next(std::string(text, static_cast<std::size_t>(length)));
        file = next.is_absolute() ? next : file.parent_path() / next;
    }
    return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

//-----------------------------------------------------------------------------
// [SECTION] Extended attributes
//-----------------------------------------------------------------------------

// The names of a file's extended attributes, as flistxattr lists them (each ended by a
// NUL). A file system without them has none.
std::error_code attributeNames(int fd, std::string& names) {
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            const std::error_code error = lastError();
            names.clear();
            return error.value() == ENOTSUP ? std::error_code() : error;
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t listed = size == 0 ? 0 : ::flistxattr(fd, names.data(), names.size());
        if (listed >= 0) {
            names.resize(static_cast<std::size_t>(listed));
            return {};
        }
        if (errno != ERANGE) {
            return lastError();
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

std::error_code attributeValue(int fd, const std::string& name, std::string& value) {
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) {
            return lastError();
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return {};
        }
        if (errno != ERANGE) {
            return lastError();
        }
    }
}

// Gives the temporary exactly the old file's extended attributes: its access list and
// any others, and none it lacks (a folder's default access list gives every new file
// one). Called after the mode is set: the access list's mask then stands for the group
// bits, as it does on the old file. Fails when one cannot be read, removed or set (not
// supported there, not permitted): the rename would then lose what a plain rewrite keeps.
std::error_code copyAttributes(int from, int to) {
    std::string fromList;
    std::string toList;
    std::error_code error = attributeNames(from, fromList);
    if (!error) {
        error = attributeNames(to, toList);
    }
    if (error) {
        return error;
    }
    std::vector<std::string> wanted = splitNames(fromList);
    for (const std::string& name : splitNames(toList)) {
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() && ::fremovexattr(to, name.c_str()) != 0) {
            return lastError();
        }
    }
    constexpr const char* kAccessList = "system.posix_acl_access";
    std::stable_partition(wanted.begin(), wanted.end(), [&](const std::string& name) { return name != kAccessList; });
    std::string value;
    for (const std::string& name : wanted) {
        error = attributeValue(from, name, value);
        if (!error) {
            error = errorUnless(::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) == 0);
        }
        if (error) {
            return error;
        }
    }
    return {};
}

//-----------------------------------------------------------------------------
// [SECTION] The old file: opening it, rewriting it in place
//-----------------------------------------------------------------------------

// The old file, opened as the plain rewrite opens it but without truncating. Its
// descriptor tells the file's owner, mode and names, and serves an in-place rewrite.
struct OldFile {
    std::filesystem::path name; // the file a plain rewrite writes, at the end of any links
    int fd = -1;                // -1: no file there (the plain rewrite would make one), or closed
    struct stat status = {};
};

void closeOldFile(OldFile& old) {
    if (old.fd >= 0) {
        ::close(std::exchange(old.fd, -1));
    }
}

// A file a plain rewrite could not open stays untouched; none there is no failure.
std::error_code openOldFile(const std::filesystem::path& target, OldFile& old) {
    if (const std::error_code error = finalName(target, old.name)) {
        return error;
    }
    old.fd = ::open(old.name.c_str(), O_WRONLY | O_CLOEXEC);
    if (old.fd < 0) {
        return errno == ENOENT ? std::error_code() : lastError();
    }
    const std::error_code error = errorUnless(::fstat(old.fd, &old.status) == 0);
    if (error) {
        closeOldFile(old);
    }
    return error;
}

// A rename would part this name from the file's other names, and would put a regular
// file where a device or a pipe was (a link to /dev/null, say).
bool renameCannotKeep(const struct stat& status) {
    return status.st_nlink > 1 || !S_ISREG(status.st_mode);
}

// The space is reserved first, so that a full disk fails before the first byte
// changes. The reservation keeps the size: posix_fallocate would grow the file with
// zero bytes at once, and a write failing after it would leave them behind the old
// content. Keep-size reservations are not held to the file-size limit, only the writes
// are, and those would stop half-way: the limit is checked here.
std::error_code rewriteRegularFile(int fd, std::string_view bytes) {
    const off_t size = static_cast<off_t>(bytes.size());
    rlimit sizeLimit = {};
    if (::getrlimit(RLIMIT_FSIZE, &sizeLimit) == 0 && sizeLimit.rlim_cur != RLIM_INFINITY &&
        bytes.size() > sizeLimit.rlim_cur) {
        return std::make_error_code(std::errc::file_too_large);
    }
    // A file system that cannot reserve gets the plain rewrite's chances, no worse.
    if (size != 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP) {
        return lastError();
    }
    std::error_code error = writeAll(fd, bytes);
    if (!error) {
        error = errorUnless(::ftruncate(fd, size) == 0);
    }
    return error ? error : errorUnless(::fsync(fd) == 0);
}

// Rewrites the open old file itself and closes it, for when a renamed temporary cannot
// keep what the plain rewrite keeps. A device or a pipe has no space to reserve, length
// to cut or data to flush.
std::error_code rewriteInPlace(OldFile& old, std::string_view bytes) {
    const std::error_code error =
        S_ISREG(old.status.st_mode) ? rewriteRegularFile(old.fd, bytes) : writeAll(old.fd, bytes);
    const int fd = std::exchange(old.fd, -1);
    if (error) {
        ::close(fd);
        return error;
    }
    return errorUnless(::close(fd) == 0);
}

//-----------------------------------------------------------------------------
// [SECTION] The steps of a replace by a temporary
//-----------------------------------------------------------------------------

// How a step ended: none, or its error, and whether the old file is to be rewritten in
// place instead because the rename could not keep what a plain rewrite keeps.
struct Step {
    std::error_code error;
    bool inPlaceInstead = false;
};

// Private until it has the old file's owner and permissions; a new file gets what the
// plain rewrite would create (0666 less the umask). When the folder takes no new
// entries, or the disk no new file, the old file itself may still be written.
Step makeTemporary(const OldFile& old, NewFile& temporary) {
    const mode_t mode = old.fd >= 0 ? 0600 : 0666;
    const std::error_code error = createTemporary(
        old.name, static_cast<unsigned long>(::getpid()), std::make_error_code(std::errc::file_exists),
        [&](const std::filesystem::path& name) {
            temporary.fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            return errorUnless(temporary.fd >= 0);
        },
        temporary.path);
    const int code = error.value();
    return {error, old.fd >= 0 && (code == EACCES || code == EPERM || code == EROFS || noRoom(error))};
}

// Only root may give a file away (EPERM), and an owner or group at its quota takes no
// new file (EDQUOT): either way the file is rewritten in place, as it is when an
// attribute cannot be copied. chown may clear set-ID bits, so the mode comes after it.
Step carryOverOwnerModeAttributes(const OldFile& old, const NewFile& temporary) {
    if (old.fd < 0) {
        return {};
    }
    if (::fchown(temporary.fd, old.status.st_uid, old.status.st_gid) != 0) {
        const std::error_code error = lastError();
        return {error, error.value() == EPERM || error.value() == EDQUOT};
    }
    if (::fchmod(temporary.fd, old.status.st_mode & 07777) != 0) {
        return {lastError()};
    }
    const std::error_code error = copyAttributes(old.fd, temporary.fd);
    return {error, static_cast<bool>(error)};
}

Step writeTemporary(const NewFile& temporary, const OldFile& old, std::string_view bytes) {
    const std::error_code error = writeAndFlush(temporary.fd, bytes);
    return {error, old.fd >= 0 && noRoom(error)};
}

// The old file stays open until the temporary has taken its place, for an in-place
// rewrite instead. A file that is a mount point (EBUSY) or on another file system than
// its folder's entry (EXDEV) cannot be renamed over, though a plain rewrite writes it.
Step commit(NewFile& temporary, OldFile& old) {
    if (const std::error_code error = closeNewFile(temporary)) {
        return {error};
    }
    if (::rename(temporary.path.c_str(), old.name.c_str()) != 0) {
        const std::error_code error = lastError();
        return {error, old.fd >= 0 && (error.value() == EBUSY || error.value() == EXDEV)};
    }
    temporary.path.clear();
    // Never written through, so its close has nothing to report about the new content.
    closeOldFile(old);
    return {syncFolder(old.name)};
}

// After a failed step the temporary goes, first when the old file is rewritten in
// place, giving back any blocks it took; a save given up closes the old file untouched.
std::error_code recover(const Step& failed, OldFile& old, NewFile& temporary, std::string_view bytes) {
    if (failed.inPlaceInstead) {
        abandon(temporary);
        return rewriteInPlace(old, bytes);
    }
    closeOldFile(old);
    abandon(temporary);
    return failed.error;
}

} // namespace

//-----------------------------------------------------------------------------
// [SECTION] The replace
//-----------------------------------------------------------------------------

std::error_code replaceFileContents(const std::filesystem::path& target, std::string_view bytes) {
    OldFile old;
    if (const std::error_code error = openOldFile(target, old)) {
        return error;
    }
    if (old.fd >= 0 && renameCannotKeep(old.status)) {
        return rewriteInPlace(old, bytes);
    }
    NewFile temporary;
    Step step = makeTemporary(old, temporary);
    if (!step.error) {
        step = carryOverOwnerModeAttributes(old, temporary);
    }
    if (!step.error) {
        step = writeTemporary(temporary, old, bytes);
    }
    if (!step.error) {
        step = commit(temporary, old);
    }
    return step.error ? recover(step, old, temporary, bytes) : std::error_code();
}

//-----------------------------------------------------------------------------
// [SECTION] A new file
//-----------------------------------------------------------------------------

std::error_code writeNewFile(const std::filesystem::path& path, std::string_view bytes) {
    // O_EXCL takes no existing name, and follows no link, even a dangling one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return lastError();
    }
    NewFile file{path, fd};
    std::error_code error = writeAndFlush(file.fd, bytes);
    if (!error) {
        error = closeNewFile(file);
    }
    if (!error) {
        error = syncFolder(path);
    }
    if (error) {
        abandon(file);
    }
    return error;
}

} // namespace gorvane
