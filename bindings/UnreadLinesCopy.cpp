// The copy of the lines a load left out, and its note.
#include "bindings/UnreadLinesCopy.h"

#include <fstream>
#include <string>

#include "bindings/ReplaceFile.h"

namespace gorvane {

std::filesystem::path unreadCopyPath(const std::filesystem::path& bindingFile, int number) {
    const std::string name =
        number == 1 ? "preset_bindings.unread.txt" : "preset_bindings.unread." + std::to_string(number) + ".txt";
    return bindingFile.parent_path() / name;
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
    const std::string count = lines.count == 1
                                  ? "1 line of preset_bindings.cfg was not loaded"
                                  : std::to_string(lines.count) + " lines of preset_bindings.cfg were not loaded";
    const std::string copyName = copy.path.u8string();
    if (!copy.error) {
        note = count + (lines.count == 1 ? "; it is kept in " : "; they are kept in ") + copyName;
        return true;
    }
    note = count + " and could not be copied to " + copyName + " (" + copy.error.message() + "): " +
           (lines.count == 1 ? "it stays at the top of preset_bindings.cfg, where loads skip it"
                             : "they stay at the top of preset_bindings.cfg, where loads skip them") +
           ". To get them out, let Gorvane create files in " + bindingFile.parent_path().u8string() +
           " or move old preset_bindings.unread files out of it, then type gv_reload; each save tries again";
    return false;
}

} // namespace gorvane
