// Loading and saving the binding file. Reading is binary on every platform: the
// bytes are the same everywhere, and Windows text mode would stop at a 0x1A byte
// inside a code.
#include "BindingFileIO.h"

#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "BindingFile.h"
#include "ReplaceFile.h"

namespace {

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // The size is only a hint: one read of it plus one byte to meet the end, then
    // further chunks if the file grew meanwhile. A folder has none and fails below.
    constexpr std::size_t kChunk = 64 * 1024;
    std::error_code sizeError;
    const std::uintmax_t expectedSize = std::filesystem::file_size(path, sizeError);
    std::size_t request = sizeError ? kChunk : static_cast<std::size_t>(expectedSize) + 1;
    std::string bytes;
    std::size_t filled = 0;
    for (;;) {
        bytes.resize(filled + request);
        in.read(bytes.data() + filled, static_cast<std::streamsize>(request));
        filled += static_cast<std::size_t>(in.gcount());
        if (!in) {
            break;
        }
        request = kChunk;
    }
    if (in.bad()) {
        return std::nullopt;
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace

bool loadBindingFile(const std::filesystem::path& path, BindingTable& table) {
    const std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) {
        return false;
    }
    parseBindings(*bytes, table);
    return true;
}

bool saveBindingFile(const std::filesystem::path& path, const BindingTable& table) {
    return replaceFileContents(path, formatBindings(table));
}
