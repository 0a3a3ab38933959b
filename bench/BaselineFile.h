// The least a program must do to save or load the binding file's bytes: the
// baselines the binding file's save and load are measured against.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

// A durable raw write of `bytes` at `target`: create a temporary beside it, write
// the bytes, flush them to disk, close, rename it over the target, then flush the
// folder that holds the new name (Windows: a write-through move instead of the
// folder flush). False when any step fails.
// The product's save does this too, and beyond it: follows symbolic links to the
// real file (readlink), opens the old file for writing and reads its status (open,
// fstat), makes its temporary under a fresh name (O_EXCL), gives it the old file's
// owner and mode (fchown, fchmod) and closes the old file; it formats the bytes
// from the table, which the baseline gets ready-made.
bool writeFileDurably(const std::filesystem::path& target, std::string_view bytes);

struct LineCount {
    std::size_t lines;
    std::size_t lineBytes; // bytes of all lines, without their line ends
};

// Reads the whole file with one read and walks it line by line: a line ends at
// LF, and the CR of a CR LF pair is not part of it. Nothing when it cannot be read.
std::optional<LineCount> readAndSplitLines(const std::filesystem::path& path);
