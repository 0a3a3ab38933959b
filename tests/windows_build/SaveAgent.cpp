// The Windows half of the save's side-by-side test (linux_driver/ is the other): a
// program run under Wine as an ordinary user, one job per run, its answer one line on
// standard output.
//   save gorvane FILE TABLE  saves the bindings of TABLE (a binding file) to FILE by
//   save plain FILE TABLE    Gorvane's save, or by the plain write an ofstream or
//                            _wfopen(L"wb") makes; says "saved" or "failed ERROR"
//   hold FILE                opens FILE for reading as another program might, sharing
//                            reading and writing but not deletion; says "held" (or
//                            "failed ERROR") and lets go at the next line or the end
//                            of its input, then says "released"
//   attributes FILE HEX      gives FILE the Windows attributes HEX (hidden, system,
//                            ...); says "set" once they read back, or "failed ERROR"
//   reserve FILE SIZE        whether the file system reserves space for a file: sets
//                            FILE's allocation to SIZE bytes; says "reserved" or
//                            "cannot reserve ERROR"
// ERROR is GetLastError's number. Exits with 2 when it was asked wrongly. Plain
// standard C++ and Win32, so that any Windows compiler builds it.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "bindings/BindingFile.h"
#include "bindings/BindingFileIO.h"

using namespace gorvane;

namespace {

constexpr int kAskedWrongly = 2;

int answer(const char* line, DWORD error = 0) {
    if (error != 0) {
        std::printf("%s %lu\n", line, static_cast<unsigned long>(error));
    } else {
        std::printf("%s\n", line);
    }
    std::fflush(stdout);
    return 0;
}

int askedWrongly(const char* why) {
    std::fprintf(stderr, "save agent: %s\n", why);
    return kAskedWrongly;
}

// What `_wfopen(path, L"wb")` and an ofstream do on Windows: create or truncate,
// sharing reading and writing, then write; no flush.
bool plainWrite(const wchar_t* path, const std::string& bytes) {
    const HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    for (std::size_t done = 0; done < bytes.size();) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr) ||
            written == 0) {
            const DWORD error = GetLastError();
            CloseHandle(file);
            SetLastError(error);
            return false;
        }
        done += written;
    }
    return CloseHandle(file) != 0;
}

int save(const std::wstring& how, const wchar_t* target, const wchar_t* tableFile) {
    BindingTable table;
    if (loadBindingFile(tableFile, table) != LoadResult::Loaded) {
        return askedWrongly("the table file cannot be read");
    }
    // Both saves write the same bytes, and the driver knows them: the table file's own.
    std::ifstream in(std::filesystem::path(tableFile), std::ios::binary);
    const std::string tableBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string bytes = formatBindings(table);
    if (bytes != tableBytes) {
        return askedWrongly("the table file is not in the form a save writes");
    }
    if (how == L"gorvane") {
        const std::error_code error = saveBindingBytes(target, bytes);
        return error ? answer("failed", static_cast<DWORD>(error.value())) : answer("saved");
    }
    if (how == L"plain") {
        return plainWrite(target, bytes) ? answer("saved") : answer("failed", GetLastError());
    }
    return askedWrongly("save how? gorvane or plain");
}

int hold(const wchar_t* path) {
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return answer("failed", GetLastError());
    }
    answer("held");
    char byte = 0;
    DWORD got = 0;
    do {
        got = 0;
    } while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &got, nullptr) && got == 1 && byte != '\n');
    CloseHandle(file);
    return answer("released");
}

int setAttributes(const wchar_t* path, const wchar_t* hexText) {
    const DWORD attributes = static_cast<DWORD>(std::wcstoul(hexText, nullptr, 16));
    if (!SetFileAttributesW(path, attributes)) {
        return answer("failed", GetLastError());
    }
    const DWORD readBack = GetFileAttributesW(path);
    return readBack != INVALID_FILE_ATTRIBUTES && (readBack & attributes) == attributes
               ? answer("set")
               : answer("failed", GetLastError());
}

int reserve(const wchar_t* path, const wchar_t* sizeText) {
    const HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return answer("failed", GetLastError());
    }
    FILE_ALLOCATION_INFO allocation = {};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(std::wcstoull(sizeText, nullptr, 10));
    FILE_STANDARD_INFO standard = {};
    const bool reserved = SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation) &&
                          GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) &&
                          standard.AllocationSize.QuadPart >= allocation.AllocationSize.QuadPart;
    const DWORD error = reserved ? 0 : GetLastError();
    CloseHandle(file);
    return reserved ? answer("reserved") : answer("cannot reserve", error);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring job = argc > 1 ? argv[1] : L"";
    if (job == L"save" && argc == 5) {
        return save(argv[2], argv[3], argv[4]);
    }
    if (job == L"hold" && argc == 3) {
        return hold(argv[2]);
    }
    if (job == L"attributes" && argc == 4) {
        return setAttributes(argv[2], argv[3]);
    }
    if (job == L"reserve" && argc == 4) {
        return reserve(argv[2], argv[3]);
    }
    return askedWrongly("usage: save gorvane|plain FILE TABLE | hold FILE | attributes FILE HEX | reserve FILE SIZE");
}
