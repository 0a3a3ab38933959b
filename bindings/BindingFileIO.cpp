// Loading and saving the binding file. Reading is binary on every platform: the
// bytes are the same everywhere, and Windows text mode would stop at a 0x1A byte
// inside a code. The system's own open and read are used, because only their error
// tells a missing file from one that exists but cannot be read.
#include "bindings/BindingFileIO.h"

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "bindings/BindingFile.h"
#include "bindings/ReplaceFile.h"

#ifdef _WIN32
#  include <fcntl.h>
#  include <io.h>
#else
#  include <fcntl.h>
#  include <unistd.h>
#endif

namespace gorvane {

namespace {

#ifdef _WIN32
int openForReading(const std::filesystem::path& path) {
    return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY);
}
long readSome(int fd, char* buffer, unsigned size) {
    return ::_read(fd, buffer, size);
}
void closeFile(int fd) {
    ::_close(fd);
}
#else
int openForReading(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}
long readSome(int fd, char* buffer, unsigned size) {
    return static_cast<long>(::read(fd, buffer, size));
}
void closeFile(int fd) {
    ::close(fd);
}
#endif

// The error of the call that has just failed: errno, which the C runtime sets on
// Windows too.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

// Reads the whole file into `bytes`: none, or the error of the call that failed.
std::error_code readWholeFile(const std::filesystem::path& path, std::string& bytes) {
    const int fd = openForReading(path);
    if (fd < 0) {
        return lastError();
    }
    char buffer[16 * 1024];
    for (;;) {
        const long got = readSome(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // A folder opens on Linux and fails here, as does an I/O error.
            const std::error_code error = lastError();
            closeFile(fd);
            return error;
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    closeFile(fd);
    return {};
}

} // namespace

std::string saveFailedMessage(const std::string& path, const std::string& reason) {
    return "Bindings not saved: could not write " + path + " (" + reason + ")";
}

FileRead readBindingBytes(const std::filesystem::path& path) {
    std::string bytes;
    if (const std::error_code error = readWholeFile(path, bytes)) {
        return {error == std::errc::no_such_file_or_directory ? LoadResult::Missing : LoadResult::Unreadable, {}};
    }
    return {LoadResult::Loaded, std::move(bytes)};
}

LoadResult loadBindingFile(const std::filesystem::path& path, BindingTable& table, UnreadLines* unread) {
    const FileRead read = readBindingBytes(path);
    if (read.result == LoadResult::Loaded) {
        UnreadLines lines = parseBindings(read.bytes, table);
        if (unread) {
            *unread = std::move(lines);
        }
    }
    return read.result;
}

bool saveBindingFile(const std::filesystem::path& path, const BindingTable& table) {
    return !saveBindingBytes(path, formatBindings(table));
}

std::error_code saveBindingBytes(const std::filesystem::path& path, std::string_view bytes) {
    return replaceFileContents(path, bytes);
}

} // namespace gorvane
