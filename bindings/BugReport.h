// The block gv_report prints for a player to paste into a bug report: what a
// developer needs to know of the player's Gorvane, files, switches, the equip hook,
// Item Mod and the garage, without the player's own folder names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/BindingTable.h"
#include "bindings/GarageMemory.h"

namespace gorvane {

// A file's state for the report.
struct ReportedFile {
    enum class State { Loaded, Missing, Unreadable };
    State state = State::Missing;
    std::string loaded; // Loaded: what it holds, e.g. "5 bindings"
    bool lastSaveFailed = false;
};

struct ReportFacts {
    std::string version;  // e.g. "1.1.1"
    std::string platform; // "Windows x64" or "Linux"
    std::string dataFolder;
    ReportedFile bindingFile;
    ReportedFile namesFile;
    bool switching = true;
    bool following = true;
    bool verbose = false;
    std::uint64_t equips = 0;
    std::int32_t lastEquipIndex = 0; // read only when equips > 0
    bool codeVariable = false;       // cl_itemmod_code exists
    bool enabledVariable = false;    // cl_itemmod_enabled exists
    // The garage's names in order, or why they could not be read ("no game",
    // "no loadout save", "preset 2 is null", ...).
    std::optional<std::vector<std::string>> presets;
    std::string garageUnreadable;
    std::optional<std::int32_t> gameEquippedIndex; // none: the game equips none
};

// What the names file holds, as the report says it: "5 presets, 4 bindings named,
// 1 set aside" ("no list" when no list was read).
std::string namesFileSummary(const GarageMemory& memory, const BindingTable& table);

// The block's lines, from "Gorvane report (paste it into your bug report):" to
// "End of Gorvane report". Names are shown quoted and escaped.
std::vector<std::string> bugReportLines(const ReportFacts& facts);

// The folder with the player's own part replaced: a leading APPDATA (compared
// without case, as Windows does) by %APPDATA%, else a leading USERPROFILE by
// %USERPROFILE%, else a leading HOME by ~. Each counts only when it ends where a
// folder name ends; an empty or unset variable counts never.
std::string maskedFolder(std::string_view folder, std::string_view appData, std::string_view userProfile,
                         std::string_view home);

} // namespace gorvane
