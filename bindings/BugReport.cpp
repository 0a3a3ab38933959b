// gv_report's block, built from facts the plug-in gathered.
#include "bindings/BugReport.h"

#include <cctype>
#include <cstddef>

#include "bindings/NameText.h"

namespace gorvane {

namespace {

// The save note is added whatever the state is, so a missing file can carry it too. A loaded file
// whose summary is "2 bindings" and whose last save failed gives "name: loaded, 2 bindings; last
// save failed".
std::string fileLine(const char* name, const ReportedFile& file) {
    std::string line = std::string(name) + ": ";
    switch (file.state) {
    case ReportedFile::State::Loaded:
        line += "loaded, " + file.loaded;
        break;
    case ReportedFile::State::Missing:
        line += "missing";
        break;
    case ReportedFile::State::Unreadable:
        line += "could not be read";
        break;
    }
    if (file.lastSaveFailed) {
        line += "; last save failed";
    }
    return line;
}

const char* onOff(bool on) {
    return on ? "on" : "off";
}

const char* found(bool exists) {
    return exists ? "found" : "missing";
}

// Compares byte by byte. The casts are needed because std::tolower is undefined for negative
// values, which a plain char above 0x7F can be.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t at = 0; at < a.size(); ++at) {
        if (std::tolower(static_cast<unsigned char>(a[at])) != std::tolower(static_cast<unsigned char>(b[at]))) {
            return false;
        }
    }
    return true;
}

// The length of `prefix` when `folder` starts with it at a folder boundary; 0 otherwise.
std::size_t leadingFolder(std::string_view folder, std::string_view prefix, bool ignoringCase) {
    // Trailing separators go, so that "/home/user/" and "/home/user" match alike and the boundary
    // test below looks at the right character. One character is kept, so a prefix of "/" does not
    // become empty.
    while (prefix.size() > 1 && (prefix.back() == '/' || prefix.back() == '\\')) {
        prefix.remove_suffix(1);
    }
    // An empty prefix, as from a variable that is not set, would otherwise match the start of any
    // folder.
    if (prefix.empty() || folder.size() < prefix.size()) {
        return 0;
    }
    const std::string_view start = folder.substr(0, prefix.size());
    if (ignoringCase ? !sameIgnoringCase(start, prefix) : start != prefix) {
        return 0;
    }
    // The match must end where a folder name ends: "/home/user" is no prefix of
    // "/home/user2/data", but it is one of "/home/user/data" and of itself.
    if (folder.size() > prefix.size() && folder[prefix.size()] != '/' && folder[prefix.size()] != '\\') {
        return 0;
    }
    return prefix.size();
}

} // namespace

std::string maskedFolder(std::string_view folder, std::string_view appData, std::string_view userProfile,
                         std::string_view home) {
    struct Mask {
        std::string_view value;
        bool ignoringCase;
        const char* shown;
    };
    // The first match wins, so the order matters: on Windows the application data folder normally
    // lies inside the user's profile, and with the profile first its longer path would never be
    // shortened to %APPDATA%. The home folder is compared with case, the other two without.
    const Mask masks[] = {{appData, true, "%APPDATA%"}, {userProfile, true, "%USERPROFILE%"}, {home, false, "~"}};
    for (const Mask& mask : masks) {
        if (const std::size_t length = leadingFolder(folder, mask.value, mask.ignoringCase)) {
            // The rest keeps its leading separator: "/home/user/data" with home "/home/user"
            // becomes "~/data".
            return mask.shown + std::string(folder.substr(length));
        }
    }
    return std::string(folder);
}

std::string namesFileSummary(const GarageMemory& memory, const BindingTable& table) {
    std::size_t named = 0;
    for (const auto& entry : memory.named) {
        // An entry counts only if namedEntryCounts accepts it against the current table, so the
        // figure can be lower than the number of stored names.
        named += namedEntryCounts(memory, table, entry.first) ? 1 : 0;
    }
    // An absent list and an empty one read differently: "no list" against "0 presets".
    const std::string presets = memory.list ? std::to_string(memory.list->size()) + " presets" : "no list";
    return presets + ", " + std::to_string(named) + " bindings named, " + std::to_string(memory.aside.size()) +
           " set aside";
}

// The data folder is printed exactly as the facts hold it; maskedFolder is not called here, so the
// caller has to apply it beforehand.
std::vector<std::string> bugReportLines(const ReportFacts& facts) {
    std::vector<std::string> lines = {
        "Gorvane report (paste it into your bug report):",
        "Gorvane " + facts.version + " (" + facts.platform + ")",
        "Data folder: " + facts.dataFolder,
        fileLine("preset_bindings.cfg", facts.bindingFile),
        fileLine("preset_bindings.names.cfg", facts.namesFile),
        std::string("Switching: ") + onOff(facts.switching) + "; following: " + onOff(facts.following) +
            "; gv_verbose: " + (facts.verbose ? "1" : "0"),
    };
    // The last index is printed only once the hook has fired.
    if (facts.equips == 0) {
        lines.emplace_back("Equip hook: not fired yet");
    } else {
        lines.push_back("Equip hook: fired " + std::to_string(facts.equips) + (facts.equips == 1 ? " time" : " times") +
                        ", last index " + std::to_string(facts.lastEquipIndex));
    }
    lines.push_back(std::string("Item Mod: cl_itemmod_code ") + found(facts.codeVariable) + ", cl_itemmod_enabled " +
                    found(facts.enabledVariable));
    // garageUnreadable is used only when there is no preset list; an empty list gives "0 presets"
    // and no slot lines.
    if (!facts.presets) {
        lines.push_back("Garage: not readable (" + facts.garageUnreadable + ")");
    } else {
        const std::size_t count = facts.presets->size();
        lines.push_back("Garage: " + std::to_string(count) + (count == 1 ? " preset" : " presets") +
                        "; the game's equipped preset is " +
                        (facts.gameEquippedIndex ? "index " + std::to_string(*facts.gameEquippedIndex) : "none"));
        for (std::size_t index = 0; index < count; ++index) {
            // Slots count from 0 and preset numbers from 1, so index 0 is shown as "slot 0 (Preset
            // 1)".
            lines.push_back("slot " + std::to_string(index) + " (Preset " + std::to_string(index + 1) +
                            "): " + quotedName((*facts.presets)[index]));
        }
    }
    lines.emplace_back("End of Gorvane report");
    return lines;
}

} // namespace gorvane
