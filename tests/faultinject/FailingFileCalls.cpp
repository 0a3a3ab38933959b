// Test-only library, preloaded (LD_PRELOAD) into a program to make its file calls fail
// on demand, as SQLite's I/O-error tests do. It interposes open, openat, readlink, fstat,
// fchown, fchmod, flistxattr, fgetxattr, fsetxattr, fremovexattr, fallocate, write,
// ftruncate, fsync, close and rename; nothing is
// counted until the program calls gorvaneFaultArm(). A failed call returns what the
// real one would on that error: write and fallocate ENOSPC, the others EIO; or, on a
// full quota, EDQUOT from each call that may meet one (a quota is counted when a file
// is made or given to another owner, and a flush may be the first to report it, as
// over NFS). A failed close still releases the descriptor, as Linux does. A plan may
// instead stop the process before its N-th call, for a parent that kills it there.
// Apart from the plan, it can keep a journal of every call it interposes, in order,
// each with the paths it touched, from the program's start and on every thread: a
// test reads back in which order a program's data reached the disk.
#undef _FORTIFY_SOURCE // its inline open() would clash with the definitions below

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/faultinject/FaultInjection.h"

namespace {

struct FaultPlan {
    bool armed = false;
    long failAt = 0;
    long stopAt = 0;
    const char* named = nullptr; // fail the calls of these names instead of the N-th call
    int error = 0;               // the failed call's errno instead of its usual one
    bool persist = false;
    bool quota = false;
    size_t writeLimit = 0;
    FaultReport report = {};
};

FaultPlan plan;

long environmentNumber(const char* name) {
    const char* text = std::getenv(name);
    return text ? std::strtol(text, nullptr, 10) : 0;
}

// The error of a call that can meet a full disk or quota, `otherwise` on a full disk.
int noRoom(int otherwise) {
    return plan.quota ? EDQUOT : otherwise;
}

// Whether `call` is one of the plan's names, a list separated by commas.
bool isNamed(const char* call) {
    const std::size_t length = std::strlen(call);
    for (const char* name = plan.named;;) {
        const char* comma = std::strchr(name, ',');
        const std::size_t nameLength = comma ? static_cast<std::size_t>(comma - name) : std::strlen(name);
        if (nameLength == length && std::strncmp(name, call, length) == 0) {
            return true;
        }
        if (!comma) {
            return false;
        }
        name = comma + 1;
    }
}

// Counts the call and says whether it is the one to fail; if so, errno is set.
bool failThisCall(const char* call, int error) {
    if (!plan.armed) {
        return false;
    }
    const long number = ++plan.report.callsCounted;
    if (number == plan.stopAt) {
        // Everything before this call is done and nothing of it is: the parent's kill
        // lands exactly here, however fast or slow the machine.
        raise(SIGSTOP);
    }
    const bool fails = plan.named
                           ? isNamed(call) && (plan.persist || plan.report.faultsInjected == 0)
                           : plan.failAt > 0 && (number == plan.failAt || (plan.persist && number > plan.failAt));
    if (!fails) {
        return false;
    }
    if (plan.error != 0) {
        error = plan.error;
    }
    if (plan.report.faultsInjected++ == 0) {
        std::snprintf(plan.report.firstFault, sizeof plan.report.firstFault, "%s", call);
        plan.report.firstFaultErrno = error;
    }
    errno = error;
    return true;
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int realFstat(int fd, struct stat* status) {
    static const auto function = next<int (*)(int, struct stat*)>("fstat");
    return function(fd, status);
}

// The library's own look at a descriptor, not counted.
bool isFolder(int fd) {
    struct stat status;
    return realFstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

// The journal's descriptor, opened when the library is loaded if
// GORVANE_FAULT_JOURNAL names a file; -1 for none.
int journal = -1;

// The path a descriptor names now, as the kernel tells it (" (deleted)" once the
// name is gone).
void pathOf(int fd, char* path, size_t size) {
    static const auto realReadlink = next<ssize_t (*)(const char*, char*, size_t)>("readlink");
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = realReadlink(link, path, size - 1);
    path[length < 0 ? 0 : length] = '\0';
}

// One line per call: its name, what it returned, errno when it failed, the path it
// touched and, for a rename, the path it renamed to; separated by tabs. One write of
// the whole line to a file opened for appending, so lines of two threads never mix.
// Calls into the journal are the real ones: they do not count, fail or journal.
void note(const char* call, long result, int error, const char* path, const char* to = "") {
    if (journal < 0) {
        return;
    }
    static const auto realWrite = next<ssize_t (*)(int, const void*, size_t)>("write");
    char line[2 * PATH_MAX + 64];
    const int length =
        std::snprintf(line, sizeof line, "%s\t%ld\t%d\t%s\t%s\n", call, result, result < 0 ? error : 0, path, to);
    if (length > 0) {
        realWrite(journal, line,
                  static_cast<size_t>(length) < sizeof line ? static_cast<size_t>(length) : sizeof line - 1);
    }
    errno = error; // the caller's errno, as the call left it
}

// A call on a descriptor, whose path is read before the call (a close releases it).
struct DescriptorCall {
    DescriptorCall(const char* name, int fd) : call(name) {
        if (journal >= 0) {
            const int error = errno;
            pathOf(fd, path, sizeof path);
            errno = error;
        }
    }
    template <typename Result>
    Result done(Result result) const {
        note(call, static_cast<long>(result), errno, path);
        return result;
    }
    const char* call;
    char path[PATH_MAX] = {};
};

// An open: the journal names the file it opened as the kernel does (folders and
// links resolved), or, when it failed, the path it was given.
int noteOpen(const char* call, int flags, int fd, const char* given) {
    const int error = errno;
    char path[PATH_MAX];
    if (fd >= 0 && journal >= 0) {
        pathOf(fd, path, sizeof path);
    } else {
        std::snprintf(path, sizeof path, "%s", given);
    }
    note((flags & O_TRUNC) && fd >= 0 ? "open-truncate" : call, fd, error, path);
    return fd;
}

__attribute__((constructor)) void openJournal() {
    const char* path = std::getenv("GORVANE_FAULT_JOURNAL");
    if (path && *path) {
        static const auto realOpen = next<int (*)(const char*, int, ...)>("open");
        journal = realOpen(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
}

mode_t modeArgument(int flags, va_list arguments) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
}

const char* openCall(int flags) {
    return (flags & O_DIRECTORY) ? "open-folder" : "open";
}

} // namespace

extern "C" {

void gorvaneFaultArm() {
    plan = FaultPlan{};
    plan.failAt = environmentNumber("GORVANE_FAULT_CALL");
    plan.stopAt = environmentNumber("GORVANE_FAULT_STOP");
    const char* named = std::getenv("GORVANE_FAULT_NAMED");
    plan.named = named && *named ? named : nullptr;
    plan.error = static_cast<int>(environmentNumber("GORVANE_FAULT_ERRNO"));
    const char* mode = std::getenv("GORVANE_FAULT_MODE");
    plan.persist = mode && std::strcmp(mode, "persist") == 0;
    const char* full = std::getenv("GORVANE_FAULT_FULL");
    plan.quota = full && std::strcmp(full, "quota") == 0;
    plan.writeLimit = static_cast<size_t>(environmentNumber("GORVANE_FAULT_WRITE_LIMIT"));
    plan.armed = true;
}

FaultReport gorvaneFaultDisarm() {
    plan.armed = false;
    return plan.report;
}

int open(const char* path, int flags, ...) {
    static const auto realOpen = next<int (*)(const char*, int, ...)>("open");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    const char* call = openCall(flags);
    const int fd = failThisCall(call, (flags & O_CREAT) ? noRoom(EIO) : EIO) ? -1 : realOpen(path, flags, mode);
    return noteOpen(call, flags, fd, path);
}

int openat(int folder, const char* path, int flags, ...) {
    static const auto realOpenat = next<int (*)(int, const char*, int, ...)>("openat");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    const char* call = openCall(flags);
    const int fd =
        failThisCall(call, (flags & O_CREAT) ? noRoom(EIO) : EIO) ? -1 : realOpenat(folder, path, flags, mode);
    return noteOpen(call, flags, fd, path);
}

ssize_t readlink(const char* path, char* text, size_t size) {
    static const auto realReadlink = next<ssize_t (*)(const char*, char*, size_t)>("readlink");
    const ssize_t result = failThisCall("readlink", EIO) ? -1 : realReadlink(path, text, size);
    note("readlink", static_cast<long>(result), errno, path);
    return result;
}

int fstat(int fd, struct stat* status) {
    const DescriptorCall call("fstat", fd);
    return call.done(failThisCall(call.call, EIO) ? -1 : realFstat(fd, status));
}

int fchown(int fd, uid_t owner, gid_t group) {
    static const auto realFchown = next<int (*)(int, uid_t, gid_t)>("fchown");
    const DescriptorCall call("fchown", fd);
    return call.done(failThisCall(call.call, noRoom(EIO)) ? -1 : realFchown(fd, owner, group));
}

int fchmod(int fd, mode_t mode) {
    static const auto realFchmod = next<int (*)(int, mode_t)>("fchmod");
    const DescriptorCall call("fchmod", fd);
    return call.done(failThisCall(call.call, EIO) ? -1 : realFchmod(fd, mode));
}

ssize_t flistxattr(int fd, char* names, size_t size) {
    static const auto realFlistxattr = next<ssize_t (*)(int, char*, size_t)>("flistxattr");
    const DescriptorCall call("flistxattr", fd);
    return call.done(failThisCall(call.call, EIO) ? -1 : realFlistxattr(fd, names, size));
}

ssize_t fgetxattr(int fd, const char* name, void* value, size_t size) {
    static const auto realFgetxattr = next<ssize_t (*)(int, const char*, void*, size_t)>("fgetxattr");
    const DescriptorCall call("fgetxattr", fd);
    return call.done(failThisCall(call.call, EIO) ? -1 : realFgetxattr(fd, name, value, size));
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
    static const auto realFsetxattr = next<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr");
    const DescriptorCall call("fsetxattr", fd);
    return call.done(failThisCall(call.call, noRoom(EIO)) ? -1 : realFsetxattr(fd, name, value, size, flags));
}

int fremovexattr(int fd, const char* name) {
    static const auto realFremovexattr = next<int (*)(int, const char*)>("fremovexattr");
    const DescriptorCall call("fremovexattr", fd);
    return call.done(failThisCall(call.call, EIO) ? -1 : realFremovexattr(fd, name));
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
    static const auto realFallocate = next<int (*)(int, int, off_t, off_t)>("fallocate");
    const DescriptorCall call("fallocate", fd);
    return call.done(failThisCall(call.call, noRoom(ENOSPC)) ? -1 : realFallocate(fd, mode, offset, length));
}

ssize_t write(int fd, const void* bytes, size_t count) {
    static const auto realWrite = next<ssize_t (*)(int, const void*, size_t)>("write");
    const DescriptorCall call("write", fd);
    if (failThisCall(call.call, noRoom(ENOSPC))) {
        return call.done(-1);
    }
    if (plan.armed && plan.writeLimit > 0 && count > plan.writeLimit) {
        count = plan.writeLimit;
    }
    const ssize_t written = realWrite(fd, bytes, count);
    if (written > 0 && plan.armed && plan.report.faultsInjected == 0) {
        plan.report.wroteBeforeFault = true;
    }
    return call.done(written);
}

int ftruncate(int fd, off_t length) {
    static const auto realFtruncate = next<int (*)(int, off_t)>("ftruncate");
    const DescriptorCall call("ftruncate", fd);
    return call.done(failThisCall(call.call, EIO) ? -1 : realFtruncate(fd, length));
}

int fsync(int fd) {
    static const auto realFsync = next<int (*)(int)>("fsync");
    const DescriptorCall call(isFolder(fd) ? "fsync-folder" : "fsync", fd);
    return call.done(failThisCall(call.call, noRoom(EIO)) ? -1 : realFsync(fd));
}

int close(int fd) {
    static const auto realClose = next<int (*)(int)>("close");
    const DescriptorCall call(isFolder(fd) ? "close-folder" : "close", fd);
    if (failThisCall(call.call, EIO)) {
        realClose(fd);
        errno = EIO;
        return call.done(-1);
    }
    return call.done(realClose(fd));
}

int rename(const char* from, const char* to) {
    static const auto realRename = next<int (*)(const char*, const char*)>("rename");
    const int result = failThisCall("rename", EIO) ? -1 : realRename(from, to);
    if (result == 0 && plan.armed && plan.report.faultsInjected == 0) {
        plan.report.renamedBeforeFault = true;
    }
    note("rename", result, errno, from, to);
    return result;
}

} // extern "C"
