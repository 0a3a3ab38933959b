// Keeping the lines a load left out: copied, as the file held them, into a new file
// beside the file they came from (the binding file or the names file) before any
// save writes over them, and the line that tells the player where they are (or why
// nothing is saved until they are kept).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "bindings/BindingFile.h"

namespace gorvane {

// Copies never replace one another: the first is preset_bindings.unread.txt, each
// later one takes the first free name of preset_bindings.unread.2.txt up to
// preset_bindings.unread.100.txt (for preset_bindings.names.cfg:
// preset_bindings.names.unread.txt and so on).
inline constexpr int kUnreadCopyNames = 100;

// The copy's path of this number (1 to kUnreadCopyNames), beside `file`: the
// file's name without its extension, then `.unread`.
std::filesystem::path unreadCopyPath(const std::filesystem::path& file, int number);

struct UnreadCopy {
    std::filesystem::path path; // the copy, or the name the failed copy tried last
    std::error_code error;      // none: the copy holds the lines, flushed to disk
};

// "3 lines of NAME were not loaded", or "1 line of NAME was not loaded".
std::string linesNotLoadedText(std::string_view fileName, std::size_t count);

// The same, then where they are kept: "; they are kept in PATH" (one: "; it is").
std::string linesKeptText(std::string_view fileName, std::size_t count, const std::filesystem::path& copy);

// Writes `bytes` into the first free copy name beside `bindingFile`, unless a copy
// holds them already: the same lines found by another load are kept once. A name
// that is taken is passed over; any other failure ends the attempt, and leaves no
// file.
UnreadCopy copyUnreadLines(const std::filesystem::path& bindingFile, std::string_view bytes);

// Copies the lines beside `bindingFile` if there are any. `note` becomes the line
// that says so: where they are kept, or why they are not, where they stay instead
// and the way out; empty when no line was left out. True when nothing is left to copy.
bool keepUnreadLines(const std::filesystem::path& bindingFile, const UnreadLines& lines, std::string& note);

} // namespace gorvane
