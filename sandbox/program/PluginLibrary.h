// A dynamic library opened by path, as the operating system loads it.
#pragma once

#include <filesystem>
#include <string>

namespace sandbox {

class PluginLibrary {
public:
    PluginLibrary() = default;
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // On failure the library stays closed and `error` says why.
    bool open(const std::filesystem::path& path, std::string& error);
    void close();
    bool isOpen() const { return handle != nullptr; }

    // The address of an exported symbol, or null.
    void* symbol(const char* name) const;

private:
    void* handle = nullptr;
};

} // namespace sandbox
