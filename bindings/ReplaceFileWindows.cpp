// The replace and the new file on Windows.
#include "bindings/ReplaceFile.h"

#include <windows.h>

#include "bindings/TemporaryName.h"

namespace gorvane {

//-----------------------------------------------------------------------------
// [SECTION] Windows: writing, reserving room, rewriting in place
//-----------------------------------------------------------------------------

// Windows: the plain write to measure against is an ofstream's, which opens with
// GENERIC_WRITE, sharing reading and writing, and truncates. A replace cannot keep
// what it keeps where the file has other names, where the folder takes no new file
// or the disk no temporary, and where another program holds the file open without
// delete sharing (ReplaceFileW needs to delete the old name); there the file is
// rewritten in place.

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

// Closes a handle on a path that has already failed, keeping that failure's error.
bool closeAfterFailure(HANDLE file) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(error);
    return false;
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

// A full disk or a full quota. The plain write's truncation frees the old file's
// clusters for its own writes, so a new table that fits in them saves there though
// a temporary beside it finds no room.
bool noRoom(DWORD error) {
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL || error == ERROR_DISK_QUOTA_EXCEEDED;
}

// The plain write's open, without truncating.
HANDLE openAsThePlainWrite(const std::filesystem::path& target) {
    return CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Makes room for `size` bytes in the open file, whose size and allocation are
// `standard`, before a byte of it changes, so that a full disk fails the save with
// the old content whole. A file that has the room already needs nothing (and a
// smaller allocation would cut it). Where the file system cannot reserve (Wine
// answers "not implemented"), the free space of the file's volume stands in: a
// rewrite it cannot hold fails here, any other is tried as the plain write would.
bool reserve(HANDLE file, const FILE_STANDARD_INFO& standard, const std::filesystem::path& target, std::size_t size) {
    const ULONGLONG wanted = size;
    const ULONGLONG allocated = static_cast<ULONGLONG>(standard.AllocationSize.QuadPart);
    if (wanted <= allocated) {
        return true;
    }
    FILE_ALLOCATION_INFO allocation = {};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(wanted);
    if (SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation)) {
        return true;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_CALL_NOT_IMPLEMENTED && error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION &&
        error != ERROR_INVALID_PARAMETER) {
        return false;
    }
    const std::filesystem::path folder = target.parent_path();
    ULARGE_INTEGER available = {};
    if (GetDiskFreeSpaceExW(folder.empty() ? nullptr : folder.c_str(), &available, nullptr, nullptr) &&
        available.QuadPart < wanted - allocated) {
        SetLastError(ERROR_DISK_FULL);
        return false;
    }
    return true;
}

// Rewrites the open file itself, from its start, and closes it. Only a longer old
// file has its end set: Wine sets an end at or beyond the current one by writing a
// byte past it, which a full disk refuses.
bool rewriteInPlace(HANDLE file, const std::filesystem::path& target, std::string_view bytes) {
    FILE_STANDARD_INFO standard = {};
    const bool rewritten =
        GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) &&
        reserve(file, standard, target, bytes.size()) && writeAll(file, bytes) &&
        (static_cast<ULONGLONG>(standard.EndOfFile.QuadPart) <= bytes.size() || SetEndOfFile(file)) &&
        FlushFileBuffers(file);
    return rewritten ? CloseHandle(file) != 0 : closeAfterFailure(file);
}

} // namespace

//-----------------------------------------------------------------------------
// [SECTION] Windows: the replace
//-----------------------------------------------------------------------------

bool replaceFileContents(const std::filesystem::path& target, std::string_view bytes) {
    // The plain write's own open, without truncating, and asking for the right to
    // delete as well. A file the plain write could not open stays untouched (a
    // read-only file, a folder). One it can open but this open cannot is one no
    // replace could remove (held without delete sharing, or not the user's to
    // delete): its handle comes from the plain write's open, for an in-place rewrite.
    HANDLE old = CreateFileW(target.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool replaceable = old != INVALID_HANDLE_VALUE;
    if (!replaceable && GetLastError() != ERROR_FILE_NOT_FOUND) {
        old = openAsThePlainWrite(target);
        if (old == INVALID_HANDLE_VALUE) {
            return false;
        }
    }
    const bool exists = old != INVALID_HANDLE_VALUE;
    FILE_STANDARD_INFO standard = {};
    if (exists && !GetFileInformationByHandleEx(old, FileStandardInfo, &standard, sizeof standard)) {
        return closeAfterFailure(old);
    }
    // A replace would part this name from the file's other names.
    if (exists && (!replaceable || standard.NumberOfLinks > 1)) {
        return rewriteInPlace(old, target, bytes);
    }

    std::filesystem::path temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = temporaryPathFor(target, GetCurrentProcessId());
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (file == INVALID_HANDLE_VALUE && exists && (GetLastError() == ERROR_ACCESS_DENIED || noRoom(GetLastError()))) {
        // The folder takes no new file, or the disk none, but the file itself may
        // still be written.
        return rewriteInPlace(old, target, bytes);
    }
    if (file == INVALID_HANDLE_VALUE) {
        return exists ? closeAfterFailure(old) : false;
    }
    if (!writeAll(file, bytes) || !FlushFileBuffers(file)) {
        if (exists && noRoom(GetLastError())) {
            // The temporary goes first, giving back the clusters it took.
            abandon(file, temporary);
            return rewriteInPlace(old, target, bytes);
        }
        if (exists) {
            closeAfterFailure(old);
        }
        return abandon(file, temporary);
    }
    // The old file's handle goes before the replace, which deletes the old name.
    if (exists && !CloseHandle(old)) {
        return abandon(file, temporary);
    }
    if (!CloseHandle(file)) {
        return abandon(INVALID_HANDLE_VALUE, temporary);
    }
    // A new file has nothing to keep: a write-through move, which returns only once
    // the new name is on disk.
    if (!exists) {
        return MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
               abandon(INVALID_HANDLE_VALUE, temporary);
    }
    // ReplaceFileW gives the new content the old file's attributes, permissions and
    // streams; Wine's leaves the attributes behind, so the temporary takes them first.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (attributes == INVALID_FILE_ATTRIBUTES || (kept != 0 && !SetFileAttributesW(temporary.c_str(), kept))) {
        return abandon(INVALID_HANDLE_VALUE, temporary);
    }
    if (ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, 0, nullptr, nullptr)) {
        return true;
    }
    // Another program took the file without delete sharing since it was opened
    // above: the old file keeps its name, and is rewritten in place if the plain
    // write's open still can.
    const DWORD error = GetLastError();
    abandon(INVALID_HANDLE_VALUE, temporary);
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_UNABLE_TO_REMOVE_REPLACED) {
        SetLastError(error);
        return false;
    }
    const HANDLE reopened = openAsThePlainWrite(target);
    return reopened != INVALID_HANDLE_VALUE && rewriteInPlace(reopened, target, bytes);
}

//-----------------------------------------------------------------------------
// [SECTION] Windows: a new file
//-----------------------------------------------------------------------------

std::error_code writeNewFile(const std::filesystem::path& path, std::string_view bytes) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool written = file != INVALID_HANDLE_VALUE && writeAll(file, bytes) && FlushFileBuffers(file);
    if (file != INVALID_HANDLE_VALUE && (!written || !CloseHandle(file))) {
        abandon(written ? INVALID_HANDLE_VALUE : file, path);
    } else if (written) {
        return {};
    }
    return {static_cast<int>(GetLastError()), std::system_category()};
}
} // namespace gorvane
