// Crash-safe file replacement: write a temporary, flush, rename over the target.
// The operating system's part is kept to the plain calls (open, write, fsync, close,
// rename, unlink; their Win32 counterparts) so that tests can make each one fail.
#include "ReplaceFile.h"

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Unique within the process by the counter and across processes by the id; a name
// left behind by a killed process of the same id is skipped as taken.
std::filesystem::path temporaryPathFor(const std::filesystem::path& target, unsigned long processId) {
    static unsigned long nextNumber = 0;
    std::filesystem::path temporary = target;
    temporary += ".tmp" + std::to_string(processId) + "-" + std::to_string(nextNumber++);
    return temporary;
}

constexpr int kNameAttempts = 100;

} // namespace

#ifdef _WIN32

namespace {

bool writeAll(HANDLE file, std::string_view bytes) {
    constexpr std::size_t kLargestWrite = 1u << 30;
    while (!bytes.empty()) {
        const DWORD request = static_cast<DWORD>(bytes.size() < kLargestWrite ? bytes.size() : kLargestWrite);
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), request, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// Gives up on the temporary, keeping the error of the call that failed.
bool abandon(HANDLE file, const std::filesystem::path& temporary) {
    const DWORD error = GetLastError();
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    DeleteFileW(temporary.c_str());
    SetLastError(error);
    return false;
}

} // namespace

bool replaceFileContents(const std::filesystem::path& target, std::string_view bytes) {
    std::filesystem::path temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kNameAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = temporaryPathFor(target, GetCurrentProcessId());
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            return false;
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    if (!writeAll(file, bytes) || !FlushFileBuffers(file)) {
        return abandon(file, temporary);
    }
    if (!CloseHandle(file)) {
        return abandon(INVALID_HANDLE_VALUE, temporary);
    }
    // Write-through: the call returns only once the new name is on disk.
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return abandon(INVALID_HANDLE_VALUE, temporary);
    }
    return true;
}

#else

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return false;
        }
        if (written == 0) {
            // Not seen for regular files, but retrying would spin for ever.
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool abandon(int fd, const std::filesystem::path& temporary) {
    const int error = errno;
    if (fd >= 0) {
        ::close(fd);
    }
    ::unlink(temporary.c_str());
    errno = error;
    return false;
}

// The rename lives in the folder's entries, so the folder is flushed too.
bool syncFolder(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

} // namespace

bool replaceFileContents(const std::filesystem::path& target, std::string_view bytes) {
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        temporary = temporaryPathFor(target, static_cast<unsigned long>(::getpid()));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        return abandon(fd, temporary);
    }
    // Linux releases the descriptor even when close fails, so it is not closed again.
    if (::close(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
        return abandon(-1, temporary);
    }
    return syncFolder(target);
}

#endif
