// Plain durable write and plain whole-file read, without the product's temporary
// names, retries, cleanup or parsing.
#include "bench/BaselineFile.h"

#include <fstream>
#include <string>

#ifdef _WIN32
#  include <windows.h>
#else
#  include <fcntl.h>
#  include <unistd.h>
#endif

namespace {

// Appends to the whole name, so "a.txt" becomes "a.txt.plain-tmp" in the same folder, which keeps
// the later rename on one file system. The name is fixed, and both writers truncate a leftover
// when they open it.
std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
    std::filesystem::path temporary = target;
    temporary += ".plain-tmp";
    return temporary;
}

} // namespace

#ifdef _WIN32

bool writeFileDurably(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path temporary = temporaryBeside(target);
    HANDLE file =
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const bool stored = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size() && FlushFileBuffers(file);
    // Closes even after a failed write, and before the move, because a handle opened with share
    // mode 0 would block the rename.
    const bool closed = CloseHandle(file);
    return stored && closed &&
           MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

#else

bool writeFileDurably(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path temporary = temporaryBeside(target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    // A short write counts as failure and is not continued. The fsync comes before the rename, so
    // the target's name never points at data that has not reached the disk.
    const bool stored =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!stored || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
        return false;
    }
    // Syncing the file does not cover its new directory entry, hence the folder's own fsync. A
    // failure from here on returns false although the target already holds the new bytes. The
    // target needs a folder part, since an empty parent path cannot be opened.
    const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return false;
    }
    const bool synced = ::fsync(folder) == 0;
    return ::close(folder) == 0 && synced;
}

#endif

std::optional<LineCount> readAndSplitLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    if (!in || sizeError) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Fewer bytes than the measured size fail the read; an empty file passes and counts zero
    // lines.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        return std::nullopt;
    }
    LineCount count = {0, 0};
    std::string_view rest = bytes;
    // "ab\r\ncd" gives "ab" and then "cd", so 2 lines and 4 bytes. A final LF leaves nothing
    // behind it and adds no empty line.
    while (!rest.empty()) {
        const std::size_t lineEnd = rest.find('\n');
        std::string_view line = rest.substr(0, lineEnd);
        if (lineEnd == std::string_view::npos) {
            rest = {};
        } else {
            rest.remove_prefix(lineEnd + 1);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
        }
        ++count.lines;
        count.lineBytes += line.size();
    }
    return count;
}
