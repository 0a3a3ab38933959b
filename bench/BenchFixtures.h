// What the benchmarks work on: binding tables of a chosen size, and a scratch
// folder on the real file system.
#pragma once

#include <cstddef>
#include <filesystem>

#include "BindingTable.h"

// `count` bindings under slots 0 to count - 1, each with an item-mod code of 24
// to 88 bytes (56 on average) drawn from the code alphabet. The same every run.
BindingTable makeBindingTable(std::size_t count);

// A fresh folder under the system's temporary folder, removed with its content.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return root; }

private:
    std::filesystem::path root;
};
