/*
 * Runs a test body in a forked child that has given up root, and brings the result back through
 * the child's exit status.
 */
#include "tests/support/Unprivileged.h"

#ifndef _WIN32

#  include <grp.h>
#  include <sys/wait.h>
#  include <unistd.h>

namespace {

constexpr int kPassed = 0;
constexpr int kBodyFailed = 1;
constexpr int kCannotDrop = 2;

} // namespace

UnprivilegedUser unprivilegedUser() {
    return geteuid() == 0 ? UnprivilegedUser{kNobody, kNobody} : UnprivilegedUser{geteuid(), getegid()};
}

bool dropToUnprivilegedUser() {
    if (geteuid() != 0) {
        return true;
    }
    const UnprivilegedUser user = unprivilegedUser();
    // Groups go first, because once setuid has given up root, setgroups and setgid would be
    // refused.
    return setgroups(0, nullptr) == 0 && setgid(user.gid) == 0 && setuid(user.uid) == 0 && geteuid() != 0;
}

LibraryForNobody::LibraryForNobody(const std::filesystem::path& built) : path(folder.path() / built.filename()) {
    namespace fs = std::filesystem;
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    fs::copy_file(built, path);
}

ChildOutcome runAsNobody(const std::function<bool()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (!dropToUnprivilegedUser()) {
            _exit(kCannotDrop);
        }
        // _exit skips the exit handlers and stdio buffers inherited from the parent, which would
        // otherwise run or be flushed twice.
        _exit(body() ? kPassed : kBodyFailed);
    }
    int status = 0;
    // A failed fork or a body killed by a signal reports both dropped and passed as false.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return {};
    }
    const int code = WEXITSTATUS(status);
    return {code != kCannotDrop, code == kPassed};
}

#endif
