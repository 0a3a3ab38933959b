// Counting a file's writes with inotify on its folder.
#include "tests/ui/FileWriteCounter.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

FileWriteCounter::FileWriteCounter(const std::filesystem::path& file)
    : notifications(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name(file.filename().string()) {
    if (notifications < 0 ||
        inotify_add_watch(notifications, file.parent_path().c_str(), IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE) < 0) {
        throw std::runtime_error("cannot watch " + file.parent_path().string() + ": " + std::strerror(errno));
    }
}

FileWriteCounter::~FileWriteCounter() {
    close(notifications);
}

int FileWriteCounter::count() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = read(notifications, buffer, sizeof buffer);
        if (length <= 0) {
            return writes;
        }
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if (event->len > 0 && name == event->name) {
                // A save opens the old file for writing to learn that it may, so a
                // close after writing counts only when bytes or length changed before it.
                if (event->mask & IN_MODIFY) {
                    modified = true;
                } else if ((event->mask & IN_MOVED_TO) || modified) {
                    ++writes;
                    modified = false;
                }
            }
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}
