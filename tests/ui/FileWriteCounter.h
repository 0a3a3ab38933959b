// Counts how often a file is written or replaced, from the file system's own
// change notifications (Linux inotify): a save through a temporary file shows up
// as one rename onto the name, a save in place as changes and then one close.
#pragma once

#include <filesystem>
#include <string>

class FileWriteCounter {
public:
    explicit FileWriteCounter(const std::filesystem::path& file);
    ~FileWriteCounter();
    FileWriteCounter(const FileWriteCounter&) = delete;
    FileWriteCounter& operator=(const FileWriteCounter&) = delete;

    // Writes since the counter was made. The kernel queues each notification
    // before the writing call returns, so nothing is waited for.
    int count();

private:
    int notifications;
    std::string name;
    int writes = 0;
    bool modified = false; // changed since it was last closed
};
