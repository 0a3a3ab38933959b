// A fresh folder for one test, fuzz input or benchmark, removed with everything in
// it; and reading and writing a file's bytes whole.
#pragma once

#include <filesystem>
#include <string>

class TempFolder {
public:
    // Under the system's temporary folder (TMPDIR where it is set).
    TempFolder();
    // Under `parent`, which must exist.
    explicit TempFolder(const std::filesystem::path& parent);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return root; }

private:
    std::filesystem::path root;
};

// A parent for the folder of a run that saves thousands of times: every save
// flushes to disk, which memory-backed /dev/shm does at no cost. The system's
// temporary folder where there is no /dev/shm.
std::filesystem::path inMemoryTempRoot();

// The whole content of a file as bytes; empty when it cannot be read.
std::string readFileBytes(const std::filesystem::path& path);
// Replaces a file's content with exactly these bytes; false when they were not all written.
bool writeFileBytes(const std::filesystem::path& path, const std::string& bytes);
