// The replace and the new file on Windows. The plain write to measure against is an
// ofstream's, which opens with GENERIC_WRITE, sharing reading and writing, and
// truncates. A replace cannot keep what it keeps where the file has other names, where
// the folder takes no new file or the disk no temporary, and where another program
// holds the file open without delete sharing (ReplaceFileW needs to delete the old
// name); there the file is rewritten in place.
// The file, top to bottom:
//   [SECTION] Errors, writing and flushing
//   [SECTION] The old file: opening it, rewriting it in place
//   [SECTION] The steps of a replace by a temporary
//   [SECTION] The replace
//   [SECTION] A new file
#include "bindings/ReplaceFile.h"

#include <utility>

#include <windows.h>

#include "bindings/TemporaryName.h"

namespace gorvane {

namespace {

//-----------------------------------------------------------------------------
// [SECTION] Errors, writing and flushing
//-----------------------------------------------------------------------------

std::error_code windowsError(DWORD code) {
    return {static_cast<int>(code), std::system_category()};
}

// The error of the call that has just failed.
std::error_code lastError() {
    return windowsError(GetLastError());
}

// None when the call just made succeeded, else its error.
std::error_code errorUnless(bool succeeded) {
    return succeeded ? std::error_code() : lastError();
}

// A full disk or a full quota. The plain write's truncation frees the old file's
// clusters for its own writes, so a new table that fits in them saves there though
// a temporary beside it finds no room.
bool noRoom(const std::error_code& error) {
    const int code = error.value();
    return code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL || code == ERROR_DISK_QUOTA_EXCEEDED;
}

std::error_code writeAll(HANDLE file, std::string_view bytes) {
    constexpr std::size_t kLargestWrite = 1u << 30;
    while (!bytes.empty()) {
        const DWORD request = static_cast<DWORD>(bytes.size() < kLargestWrite ? bytes.size() : kLargestWrite);
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), request, &written, nullptr)) {
            return lastError();
        }
        if (written == 0) {
            // Not seen for files, but retrying would spin for ever.
            return windowsError(ERROR_WRITE_FAULT);
        }
        bytes.remove_prefix(written);
    }
    return {};
}

std::error_code writeAndFlush(HANDLE file, std::string_view bytes) {
    const std::error_code error = writeAll(file, bytes);
    return error ? error : errorUnless(FlushFileBuffers(file) != 0);
}

std::error_code closeHandle(HANDLE& handle) {
    return errorUnless(CloseHandle(std::exchange(handle, INVALID_HANDLE_VALUE)) != 0);
}

// A file made here and not yet complete: deleted if given up.
struct NewFile {
    std::filesystem::path path; // empty: none made, or moved into place
    HANDLE handle = INVALID_HANDLE_VALUE;
};

void abandon(NewFile& file) {
    if (file.handle != INVALID_HANDLE_VALUE) {
        closeHandle(file.handle);
    }
    if (!file.path.empty()) {
        DeleteFileW(file.path.c_str());
    }
}

//-----------------------------------------------------------------------------
// [SECTION] The old file: opening it, rewriting it in place
//-----------------------------------------------------------------------------

struct OldFile {
    std::filesystem::path name;
    HANDLE handle = INVALID_HANDLE_VALUE; // closed before the replace, which deletes the old name
    bool exists = false;
    bool replaceable = false; // opened with the right to delete it
    FILE_STANDARD_INFO standard = {};
};

void closeOldFile(OldFile& old) {
    if (old.handle != INVALID_HANDLE_VALUE) {
        closeHandle(old.handle);
    }
}

// The plain write's open, without truncating.
HANDLE openAsThePlainWrite(const std::filesystem::path& target) {
    return CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The plain write's own open, without truncating, and asking for the right to delete
// as well. A file the plain write could not open stays untouched (a read-only file, a
// folder). One it can open but this open cannot is one no replace could remove (held
// without delete sharing, or not the user's to delete): its handle comes from the
// plain write's open, for an in-place rewrite. None there is no failure.
std::error_code openOldFile(const std::filesystem::path& target, OldFile& old) {
    old.name = target;
    old.handle = CreateFileW(target.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    old.replaceable = old.handle != INVALID_HANDLE_VALUE;
    if (!old.replaceable) {
        const std::error_code error = lastError();
        if (error.value() == ERROR_FILE_NOT_FOUND) {
            return {};
        }
        old.handle = openAsThePlainWrite(target);
        if (old.handle == INVALID_HANDLE_VALUE) {
            return lastError();
        }
    }
    old.exists = true;
    const std::error_code error = errorUnless(
        GetFileInformationByHandleEx(old.handle, FileStandardInfo, &old.standard, sizeof old.standard) != 0);
    if (error) {
        closeOldFile(old);
    }
    return error;
}

// A replace would part this name from the file's other names.
bool replaceCannotKeep(const OldFile& old) {
    return !old.replaceable || old.standard.NumberOfLinks > 1;
}

// Makes room for `size` bytes in the open file, whose size and allocation are
// `standard`, before a byte of it changes, so that a full disk fails the save with
// the old content whole. A file that has the room already needs nothing (and a
// smaller allocation would cut it). Where the file system cannot reserve (Wine
// answers "not implemented"), the free space of the file's volume stands in: a
// rewrite it cannot hold fails here, any other is tried as the plain write would.
std::error_code reserve(HANDLE file, const FILE_STANDARD_INFO& standard, const std::filesystem::path& target,
                        std::size_t size) {
    const ULONGLONG wanted = size;
    const ULONGLONG allocated = static_cast<ULONGLONG>(standard.AllocationSize.QuadPart);
    if (wanted <= allocated) {
        return {};
    }
    FILE_ALLOCATION_INFO allocation = {};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(wanted);
    if (SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation)) {
        return {};
    }
    const std::error_code error = lastError();
    const int code = error.value();
    if (code != ERROR_CALL_NOT_IMPLEMENTED && code != ERROR_NOT_SUPPORTED && code != ERROR_INVALID_FUNCTION &&
        code != ERROR_INVALID_PARAMETER) {
        return error;
    }
    const std::filesystem::path folder = target.parent_path();
    ULARGE_INTEGER available = {};
    if (GetDiskFreeSpaceExW(folder.empty() ? nullptr : folder.c_str(), &available, nullptr, nullptr) &&
        available.QuadPart < wanted - allocated) {
        return windowsError(ERROR_DISK_FULL);
    }
    return {};
}

// Rewrites the open old file itself, from its start, and closes it. Only a longer old
// file has its end set: Wine sets an end at or beyond the current one by writing a
// byte past it, which a full disk refuses.
std::error_code rewriteInPlace(OldFile& old, std::string_view bytes) {
    FILE_STANDARD_INFO standard = {};
    std::error_code error =
        errorUnless(GetFileInformationByHandleEx(old.handle, FileStandardInfo, &standard, sizeof standard) != 0);
    if (!error) {
        error = reserve(old.handle, standard, old.name, bytes.size());
    }
    if (!error) {
        error = writeAll(old.handle, bytes);
    }
    if (!error && static_cast<ULONGLONG>(standard.EndOfFile.QuadPart) > bytes.size()) {
        error = errorUnless(SetEndOfFile(old.handle) != 0);
    }
    if (!error) {
        error = errorUnless(FlushFileBuffers(old.handle) != 0);
    }
    if (error) {
        closeOldFile(old);
        return error;
    }
    return closeHandle(old.handle);
}

//-----------------------------------------------------------------------------
// [SECTION] The steps of a replace by a temporary
//-----------------------------------------------------------------------------

// How a step ended: none, or its error, and whether the old file is to be rewritten in
// place instead because the replace could not keep what a plain write keeps.
struct Step {
    std::error_code error;
    bool inPlaceInstead = false;
};

// When the folder takes no new file, or the disk none, the old file itself may still
// be written.
Step makeTemporary(const OldFile& old, NewFile& temporary) {
    const std::error_code error = createTemporary(
        old.name, GetCurrentProcessId(), windowsError(ERROR_FILE_EXISTS),
        [&](const std::filesystem::path& name) {
            temporary.handle =
                CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            return errorUnless(temporary.handle != INVALID_HANDLE_VALUE);
        },
        temporary.path);
    return {error, old.exists && (error.value() == ERROR_ACCESS_DENIED || noRoom(error))};
}

Step writeTemporary(const NewFile& temporary, const OldFile& old, std::string_view bytes) {
    const std::error_code error = writeAndFlush(temporary.handle, bytes);
    return {error, old.exists && noRoom(error)};
}

// ReplaceFileW gives the new content the old file's attributes, permissions and
// streams; Wine's leaves the attributes behind, so the temporary takes them first.
std::error_code carryOverAttributes(const OldFile& old, const NewFile& temporary) {
    const DWORD attributes = GetFileAttributesW(old.name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return lastError();
    }
    const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    return kept == 0 ? std::error_code() : errorUnless(SetFileAttributesW(temporary.path.c_str(), kept) != 0);
}

// A new file has nothing to keep: a write-through move, which returns only once the
// new name is on disk.
Step moveIntoPlace(NewFile& temporary, const OldFile& old) {
    if (!MoveFileExW(temporary.path.c_str(), old.name.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return {lastError()};
    }
    temporary.path.clear();
    return {};
}

// Another program that took the old file without delete sharing since it was opened
// fails the replace, and the old file keeps its name: it is then rewritten in place
// if the plain write's open still can.
Step replaceOld(NewFile& temporary, const OldFile& old) {
    if (const std::error_code error = carryOverAttributes(old, temporary)) {
        return {error};
    }
    if (!ReplaceFileW(old.name.c_str(), temporary.path.c_str(), nullptr, 0, nullptr, nullptr)) {
        const std::error_code error = lastError();
        return {error, error.value() == ERROR_SHARING_VIOLATION || error.value() == ERROR_UNABLE_TO_REMOVE_REPLACED};
    }
    temporary.path.clear();
    return {};
}

// Both handles go first, the old file's because the replace deletes the old name.
Step commit(NewFile& temporary, OldFile& old) {
    std::error_code error = old.exists ? closeHandle(old.handle) : std::error_code();
    if (!error) {
        error = closeHandle(temporary.handle);
    }
    if (error) {
        return {error};
    }
    return old.exists ? replaceOld(temporary, old) : moveIntoPlace(temporary, old);
}

// After a failed step the temporary goes, first when the old file is rewritten in
// place, giving back the clusters it took; a save given up closes the old file
// untouched. A handle given up for the replace is opened again as the plain write
// opens it.
std::error_code recover(const Step& failed, OldFile& old, NewFile& temporary, std::string_view bytes) {
    if (!failed.inPlaceInstead) {
        closeOldFile(old);
        abandon(temporary);
        return failed.error;
    }
    abandon(temporary);
    if (old.handle == INVALID_HANDLE_VALUE) {
        old.handle = openAsThePlainWrite(old.name);
        if (old.handle == INVALID_HANDLE_VALUE) {
            return lastError();
        }
    }
    return rewriteInPlace(old, bytes);
}

} // namespace

//-----------------------------------------------------------------------------
// [SECTION] The replace
//-----------------------------------------------------------------------------

std::error_code replaceFileContents(const std::filesystem::path& target, std::string_view bytes) {
    OldFile old;
    if (const std::error_code error = openOldFile(target, old)) {
        return error;
    }
    if (old.exists && replaceCannotKeep(old)) {
        return rewriteInPlace(old, bytes);
    }
    NewFile temporary;
    Step step = makeTemporary(old, temporary);
    if (!step.error) {
        step = writeTemporary(temporary, old, bytes);
    }
    if (!step.error) {
        step = commit(temporary, old);
    }
    return step.error ? recover(step, old, temporary, bytes) : std::error_code();
}

//-----------------------------------------------------------------------------
// [SECTION] A new file
//-----------------------------------------------------------------------------

std::error_code writeNewFile(const std::filesystem::path& path, std::string_view bytes) {
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return lastError();
    }
    NewFile file{path, handle};
    std::error_code error = writeAndFlush(file.handle, bytes);
    if (!error) {
        error = closeHandle(file.handle);
    }
    if (error) {
        abandon(file);
    }
    return error;
}

} // namespace gorvane
