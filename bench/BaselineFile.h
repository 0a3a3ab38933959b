// The least a program must do to save or load the binding file's bytes: the
// baselines the binding file's save and load are measured against.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

// Puts `bytes` at `target` with the same durability as the product's save: a
// temporary beside it, one write, a flush to disk, a rename over the target and
// (outside Windows) a flush of the folder. False when any step fails.
bool writeFileDurably(const std::filesystem::path& target, std::string_view bytes);

struct LineCount {
    std::size_t lines;
    std::size_t lineBytes; // bytes of all lines, without their line ends
};

// Reads the whole file with one read and walks it line by line: a line ends at
// LF, and the CR of a CR LF pair is not part of it. Nothing when it cannot be read.
std::optional<LineCount> readAndSplitLines(const std::filesystem::path& path);
