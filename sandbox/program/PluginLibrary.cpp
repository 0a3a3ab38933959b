// Opening and closing a dynamic library: dlopen on Linux, LoadLibraryW on Windows.
#include "sandbox/program/PluginLibrary.h"

#ifdef _WIN32
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

namespace sandbox {

namespace {

#ifdef _WIN32
// Wraps the system's dynamic loader behind one handle, which is null whenever no library is open.
// Opening checks the path first, so a missing file or a folder gets a plain message, and leaves
// other failures to the loader's own error text. Addresses from symbol() hold only until close(),
// which the destructor also calls.
std::string lastSystemError() {
    const DWORD code = GetLastError();
    char* message = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `message`,
    // hence the cast and the LocalFree below. A code without a text gives length 0 and falls back
    // to, say, "error 1234".
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&message), 0, nullptr);
    std::string text = length ? std::string(message, length) : "error " + std::to_string(code);
    LocalFree(message);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}
#endif

} // namespace

PluginLibrary::~PluginLibrary() {
    close();
}

bool PluginLibrary::open(const std::filesystem::path& path, std::string& error) {
    // Reopening drops the library held before, even if the new path then fails.
    close();
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) {
        error = "no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(path, ignored)) {
        error = "not a file";
        return false;
    }
    // An absolute path, so the loader never searches its library folders instead.
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
#ifdef _WIN32
    handle = LoadLibraryW(absolute.wstring().c_str());
    if (!handle) {
        error = lastSystemError();
    }
#else
    // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a later call;
    // RTLD_LOCAL keeps the library's symbols from resolving those of libraries loaded later.
    handle = dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = dlerror();
    }
#endif
    return handle != nullptr;
}

void PluginLibrary::close() {
    if (!handle) {
        return;
    }
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
    // Makes a second close, such as the destructor's, do nothing.
    handle = nullptr;
}

void* PluginLibrary::symbol(const char* name) const {
    if (!handle) {
        return nullptr;
    }
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
    return dlsym(handle, name);
#endif
}

} // namespace sandbox
