/*
 * A watcher thread sleeps until the destructor sets the flag or the limit passes, and then ends
 * the whole process.
 */
#include "tests/support/Watchdog.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

Watchdog::Watchdog(std::string what, std::chrono::seconds limit) {
    watcher = std::thread([this, what = std::move(what), limit] {
        std::unique_lock<std::mutex> guard(lock);
        if (!finished.wait_for(guard, limit, [this] { return done; })) {
            std::fprintf(stderr, "Deadlock: %s did not finish within %lld s\n", what.c_str(),
                         static_cast<long long>(limit.count()));
            std::fflush(stderr);
            // Skips static destructors and exit handlers, which could themselves block on the
            // stuck threads.
            std::_Exit(1);
        }
    });
}

Watchdog::~Watchdog() {
    {
        const std::lock_guard<std::mutex> guard(lock);
        done = true;
    }
    finished.notify_all();
    watcher.join();
}
