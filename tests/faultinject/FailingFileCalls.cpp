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
#undef _FORTIFY_SOURCE // its inline open() would clash with the definitions below

#include <dlfcn.h>
#include <fcntl.h>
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
    if (failThisCall(openCall(flags), (flags & O_CREAT) ? noRoom(EIO) : EIO)) {
        return -1;
    }
    return realOpen(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    static const auto realOpenat = next<int (*)(int, const char*, int, ...)>("openat");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    if (failThisCall(openCall(flags), (flags & O_CREAT) ? noRoom(EIO) : EIO)) {
        return -1;
    }
    return realOpenat(folder, path, flags, mode);
}

ssize_t readlink(const char* path, char* text, size_t size) {
    static const auto realReadlink = next<ssize_t (*)(const char*, char*, size_t)>("readlink");
    if (failThisCall("readlink", EIO)) {
        return -1;
    }
    return realReadlink(path, text, size);
}

int fstat(int fd, struct stat* status) {
    if (failThisCall("fstat", EIO)) {
        return -1;
    }
    return realFstat(fd, status);
}

int fchown(int fd, uid_t owner, gid_t group) {
    static const auto realFchown = next<int (*)(int, uid_t, gid_t)>("fchown");
    if (failThisCall("fchown", noRoom(EIO))) {
        return -1;
    }
    return realFchown(fd, owner, group);
}

int fchmod(int fd, mode_t mode) {
    static const auto realFchmod = next<int (*)(int, mode_t)>("fchmod");
    if (failThisCall("fchmod", EIO)) {
        return -1;
    }
    return realFchmod(fd, mode);
}

ssize_t flistxattr(int fd, char* names, size_t size) {
    static const auto realFlistxattr = next<ssize_t (*)(int, char*, size_t)>("flistxattr");
    if (failThisCall("flistxattr", EIO)) {
        return -1;
    }
    return realFlistxattr(fd, names, size);
}

ssize_t fgetxattr(int fd, const char* name, void* value, size_t size) {
    static const auto realFgetxattr = next<ssize_t (*)(int, const char*, void*, size_t)>("fgetxattr");
    if (failThisCall("fgetxattr", EIO)) {
        return -1;
    }
    return realFgetxattr(fd, name, value, size);
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
    static const auto realFsetxattr = next<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr");
    if (failThisCall("fsetxattr", noRoom(EIO))) {
        return -1;
    }
    return realFsetxattr(fd, name, value, size, flags);
}

int fremovexattr(int fd, const char* name) {
    static const auto realFremovexattr = next<int (*)(int, const char*)>("fremovexattr");
    if (failThisCall("fremovexattr", EIO)) {
        return -1;
    }
    return realFremovexattr(fd, name);
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
    static const auto realFallocate = next<int (*)(int, int, off_t, off_t)>("fallocate");
    if (failThisCall("fallocate", noRoom(ENOSPC))) {
        return -1;
    }
    return realFallocate(fd, mode, offset, length);
}

ssize_t write(int fd, const void* bytes, size_t count) {
    static const auto realWrite = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (failThisCall("write", noRoom(ENOSPC))) {
        return -1;
    }
    if (plan.armed && plan.writeLimit > 0 && count > plan.writeLimit) {
        count = plan.writeLimit;
    }
    const ssize_t written = realWrite(fd, bytes, count);
    if (written > 0 && plan.armed && plan.report.faultsInjected == 0) {
        plan.report.wroteBeforeFault = true;
    }
    return written;
}

int ftruncate(int fd, off_t length) {
    static const auto realFtruncate = next<int (*)(int, off_t)>("ftruncate");
    if (failThisCall("ftruncate", EIO)) {
        return -1;
    }
    return realFtruncate(fd, length);
}

int fsync(int fd) {
    static const auto realFsync = next<int (*)(int)>("fsync");
    if (failThisCall(isFolder(fd) ? "fsync-folder" : "fsync", noRoom(EIO))) {
        return -1;
    }
    return realFsync(fd);
}

int close(int fd) {
    static const auto realClose = next<int (*)(int)>("close");
    if (failThisCall(isFolder(fd) ? "close-folder" : "close", EIO)) {
        realClose(fd);
        errno = EIO;
        return -1;
    }
    return realClose(fd);
}

int rename(const char* from, const char* to) {
    static const auto realRename = next<int (*)(const char*, const char*)>("rename");
    if (failThisCall("rename", EIO)) {
        return -1;
    }
    const int result = realRename(from, to);
    if (result == 0 && plan.armed && plan.report.faultsInjected == 0) {
        plan.report.renamedBeforeFault = true;
    }
    return result;
}

} // extern "C"
