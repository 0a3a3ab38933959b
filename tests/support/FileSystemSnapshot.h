// What a save left on the real file system, as lines that compare: each entry under
// a fixture's folder with its type, mode, owner, names and extended attributes, and
// whether a file holds the old table, the new one, or neither (torn). The tests
// that set a save against a plain write compare two of these.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempFolder.h"

// A file's or folder's extended attributes, each with its value in hex, in name order.
inline std::string attributesOf(const std::filesystem::path& path) {
    char names[4096];
    const ssize_t size = llistxattr(path.c_str(), names, sizeof names);
    if (size < 0) {
        return errno == ENOTSUP ? "" : std::string(" attributes unreadable: ") + std::strerror(errno);
    }
    std::vector<std::string> listed;
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
        unsigned char value[512];
        const ssize_t length = lgetxattr(path.c_str(), names + at, value, sizeof value);
        std::string entry = std::string(names + at) + "=";
        for (ssize_t i = 0; i < length; ++i) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", value[i]);
            entry += hex;
        }
        listed.push_back(length < 0 ? entry + "unreadable" : entry);
    }
    std::sort(listed.begin(), listed.end());
    std::string text;
    for (const std::string& entry : listed) {
        text += " " + entry;
    }
    return text;
}

// Everything under `root`, a line per entry: its path, and for a folder or a special
// file its type, mode and owner; for a link its text; for a file its mode, owner,
// every name it has there, and whether it holds the old table, the new one, or
// neither (torn); for folders and files their extended attributes.
inline std::vector<std::string> snapshot(const std::filesystem::path& root, const std::string& oldBytes,
                                         const std::string& newBytes) {
    struct Entry {
        std::string name;
        struct stat status;
    };
    std::vector<Entry> entries;
    std::map<std::pair<dev_t, ino_t>, std::string> namesOfFile;
    for (const std::filesystem::directory_entry& item : std::filesystem::recursive_directory_iterator(root)) {
        Entry entry = {item.path().lexically_relative(root).string(), {}};
        if (lstat(item.path().c_str(), &entry.status) != 0) {
            ADD_FAILURE() << "lstat " << item.path() << ": " << std::strerror(errno);
            continue;
        }
        std::string& names = namesOfFile[{entry.status.st_dev, entry.status.st_ino}];
        names += (names.empty() ? "" : "+") + entry.name;
        entries.push_back(entry);
    }
    std::vector<std::string> lines;
    for (const Entry& entry : entries) {
        const struct stat& s = entry.status;
        char mode[32];
        std::snprintf(mode, sizeof mode, "%04o %u:%u", static_cast<unsigned>(s.st_mode & 07777),
                      static_cast<unsigned>(s.st_uid), static_cast<unsigned>(s.st_gid));
        std::string line = entry.name;
        if (S_ISLNK(s.st_mode)) {
            line += " link to " + std::filesystem::read_symlink(root / entry.name).string();
        } else if (S_ISDIR(s.st_mode)) {
            line += std::string(" folder ") + mode + attributesOf(root / entry.name);
        } else if (!S_ISREG(s.st_mode)) {
            line += std::string(" special file ") + mode;
        } else {
            const std::string bytes = readFileBytes(root / entry.name);
            line += std::string(" file ") + mode + " names=" + namesOfFile[{s.st_dev, s.st_ino}] + " content=" +
                    (bytes == oldBytes   ? "old"
                     : bytes == newBytes ? "new"
                                         : "torn") +
                    attributesOf(root / entry.name);
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Whether a file in a snapshot is torn.
inline bool showsTornFile(const std::vector<std::string>& lines) {
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string& line) { return line.find("content=torn") != std::string::npos; });
}

// What a save that never tears may leave where the plain write left `lines`: the
// same, with the old table in each file the plain write tore.
inline std::vector<std::string> withOldForTorn(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        const std::size_t torn = line.find("content=torn");
        if (torn != std::string::npos) {
            line.replace(torn, std::string("content=torn").size(), "content=old");
        }
    }
    return lines;
}
