/*
 * Forks a child that gives up root before running the body, then carries the result back to the
 * parent in the exit code.
 */
#include "Unprivileged.h"

#ifndef _WIN32

#  include <grp.h>
#  include <sys/wait.h>
#  include <unistd.h>

namespace {

constexpr int kPassed = 0;
constexpr int kBodyFailed = 1;
constexpr int kCannotDrop = 2;

} // namespace

ChildOutcome runAsNobody(const std::function<bool()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            // Groups and gid go before setuid, which takes away the privilege needed to change
            // them.
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
                _exit(kCannotDrop);
            }
        }
        if (geteuid() == 0) {
            _exit(kCannotDrop);
        }
        _exit(body() ? kPassed : kBodyFailed);
    }
    int status = 0;
    // A failed fork or a child killed by a signal counts as neither dropped nor passed.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return {};
    }
    const int code = WEXITSTATUS(status);
    return {code != kCannotDrop, code == kPassed};
}

#endif
