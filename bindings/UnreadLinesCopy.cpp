// The copy of the lines a load left out, and its note.
#include "bindings/UnreadLinesCopy.h"

#include <fstream>
#include <string>

#include "bindings/ReplaceFile.h"

namespace gorvane {

std::filesystem::path unreadCopyPath(const std::filesystem::path& file, int number) {
    const std::string stem = file.stem().u8string() + ".unread";
    const std::string name = number == 1 ? stem + ".txt" : stem + "." + std::to_string(number) + ".txt";
    return file.parent_path() / std::filesystem::u8path(name);
}

std::string linesNotLoadedText(std::string_view fileName, std::size_t count) {
    const std::string name(fileName);
    return count == 1 ? "1 line of " + name + " was not loaded"
                      : std::to_string(count) + " lines of " + name + " were not loaded";
}

std::string linesKeptText(std::string_view fileName, std::size_t count, const std::filesystem::path& copy) {
    return linesNotLoadedText(fileName, count) + (count == 1 ? "; it is kept in " : "; they are kept in ") +
           copy.u8string();
}

namespace {

// Whether the file at `path` holds exactly `bytes`.
bool holdsBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::string held;
    held.resize(bytes.size() + 1);
    file.read(held.data(), static_cast<std::streamsize>(held.size()));
    return static_cast<std::size_t>(file.gcount()) == bytes.size() && held.compare(0, bytes.size(), bytes) == 0;
}

} // namespace

UnreadCopy copyUnreadLines(const std::filesystem::path& bindingFile, std::string_view bytes) {
    UnreadCopy copy;
    for (int number = 1; number <= kUnreadCopyNames; ++number) {
        copy.path = unreadCopyPath(bindingFile, number);
        // The same lines kept by an earlier load are kept already.
        if (holdsBytes(copy.path, bytes)) {
            copy.error.clear();
            return copy;
        }
        copy.error = writeNewFile(copy.path, bytes);
        // A name that failed with nothing there failed for a reason the next name
        // shares (the folder, the disk); Windows says "access denied" for a taken
        // name that is a folder, so the name itself is looked at.
        std::error_code ignored;
        if (!copy.error || !std::filesystem::exists(std::filesystem::symlink_status(copy.path, ignored))) {
            return copy;
        }
    }
    return copy;
}

bool keepUnreadLines(const std::filesystem::path& bindingFile, const UnreadLines& lines, std::string& note) {
    note.clear();
    if (lines.count == 0) {
        return true;
    }
    const UnreadCopy copy = copyUnreadLines(bindingFile, lines.bytes);
    if (!copy.error) {
        note = linesKeptText(kBindingFileName, lines.count, copy.path);
        return true;
    }
    note = linesNotLoadedText(kBindingFileName, lines.count) + " and could not be copied to " + copy.path.u8string() +
           " (" + copy.error.message() + "): " +
           (lines.count == 1 ? "it stays at the top of preset_bindings.cfg, where loads skip it"
                             : "they stay at the top of preset_bindings.cfg, where loads skip them") +
           ". To get them out, let Gorvane create files in " + bindingFile.parent_path().u8string() +
           " or move old preset_bindings.unread files out of it, then type gv_reload; each save tries again";
    return false;
}

} // namespace gorvane
