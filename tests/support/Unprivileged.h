// Running part of a test as an ordinary user. Tests run as root in CI, and root
// ignores permission bits, so a case about permissions forks a child that drops to
// the user nobody first. A child that cannot drop is a failure, never a skip.
// Every suite that drops privileges does it with dropToUnprivilegedUser.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/TempFolder.h"

#ifndef _WIN32

#  include <sys/types.h>

// The user nobody (and its group), which owns what a test makes for an unprivileged child.
constexpr uid_t kNobody = 65534;

// The user an unprivileged child runs as: nobody when this process is root, else
// this process's own user, which has no privileges to drop.
struct UnprivilegedUser {
    uid_t uid;
    gid_t gid;
};
UnprivilegedUser unprivilegedUser();

// For a forked child, before it does anything else: when root, leaves its
// supplementary groups and becomes unprivilegedUser(). False when the child is still
// root afterwards (errno says why when a call failed); the child then reports a
// failure and goes no further.
bool dropToUnprivilegedUser();

// A built library copied where the user nobody may read it: the build tree may lie
// in a folder nobody cannot enter (a clone in a private folder).
class LibraryForNobody {
public:
    explicit LibraryForNobody(const std::filesystem::path& built);
    TempFolder folder;
    const std::filesystem::path path;
};

#endif

struct ChildOutcome {
    bool dropped = false; // the child runs as nobody (or was not root to begin with)
    bool passed = false;  // and `body` returned true
};

// Runs `body` in a forked child as the user nobody; POSIX only.
ChildOutcome runAsNobody(const std::function<bool()>& body);
