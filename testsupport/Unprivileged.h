// Running part of a test as an ordinary user. Tests run as root in CI, and root
// ignores permission bits, so a case about permissions forks a child that drops to
// the user nobody first. A child that cannot drop is a failure, never a skip.
#pragma once

#include <functional>
#include <string>

struct ChildOutcome {
    bool dropped = false; // the child runs as nobody (or was not root to begin with)
    bool passed = false;  // and `body` returned true
};

// Runs `body` in a forked child as the user nobody; POSIX only.
ChildOutcome runAsNobody(const std::function<bool()>& body);
