// What the player is told when a read of the garage moves, sets aside or names
// bindings. Names are always shown quoted and escaped (quotedName).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "bindings/GarageMemory.h"

namespace gorvane {

// "Gold" moved from Preset 4 to Preset 3; its binding moved with it.
std::string presetMovedText(std::string_view name, std::int32_t fromSlot, std::int32_t toSlot);

// The line for a binding taken out of the table, WHO being "NAME" (Preset N), or
// Preset N for a binding without a name:
//   WHO is no longer in the garage; its binding is set aside on Gorvane's page.      (Gone)
//   WHO could not be followed: REASON; its binding is held on Gorvane's page.        (the others)
// REASON names the shared name (SameName), says Gorvane cannot tell where it went
// (Unexplained), or names the preset two bindings would be on (Collision, `targetSlot`).
std::string setAsideText(std::optional<std::string_view> name, std::int32_t slot, AsideReason reason,
                         std::int32_t targetSlot);

// Preset 3 was renamed from "Green" to "Lime"; its binding stays.
std::string presetRenamedText(std::int32_t slot, std::string_view oldName, std::string_view newName);

// Learned the names of the garage's 5 presets; bindings follow their presets from now on.
std::string namesLearnedText(std::size_t presets);

// Said while a names file that exists could not be read: at that load, and at each
// names save refused until the next. While it lasts, no binding moves.
inline constexpr const char* kNamesNotLoaded = "Preset names not loaded: preset_bindings.names.cfg could not be read";
inline constexpr const char* kNamesNotSaved =
    "Preset names not saved: preset_bindings.names.cfg could not be read when Gorvane loaded";

// Preset names not saved: could not write PATH (REASON)
std::string namesSaveFailedText(const std::string& path, const std::string& reason);

// 3 lines of preset_bindings.names.cfg were not loaded; they are kept in PATH
std::string nameLinesKeptText(std::size_t lines, const std::filesystem::path& copy);

// Preset names not saved: 3 lines of preset_bindings.names.cfg were not loaded and
// could not be copied to PATH (REASON); each save tries again
std::string nameLinesNotCopiedText(std::size_t lines, const std::filesystem::path& copy, const std::string& reason);

// gv_list's line, at gv_verbose 1, for a binding set aside:
// Set aside: "Green" (was slot 2, Preset 3) -> c2
std::string setAsideListLine(const AsideBinding& aside);

} // namespace gorvane
