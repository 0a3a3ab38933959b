// Reading the player's garage through the loader: the list of preset names, one
// preset's name, and the game's equipped preset. These are game functions: the
// game thread only (the equip hook, or work handed to GameWrapper::Execute).
// Each gives none when the garage cannot be read, and a partial list is never given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class GameWrapper;

namespace gorvane {

// Every preset's name in the garage's order; none without a loadout save or a
// preset list, with 0 presets or fewer, or when one preset is null.
std::optional<std::vector<std::string>> readGarageList(GameWrapper& game);

// The garage's preset count, and the name at one index when it is inside the list.
struct PresetNameRead {
    std::int32_t count;
    std::optional<std::string> name; // none: the index is outside the list
};

// What the equip needs to tell whether the list may have changed, read as
// readGarageList reads up to the count; none when that much cannot be read, or
// the preset at the index is null.
std::optional<PresetNameRead> readPresetName(GameWrapper& game, std::int32_t index);

// The game's equipped preset's index in the list (-1: none of them); none when the
// loadout save or its equipped loadout is null.
std::optional<std::int32_t> readEquippedIndex(GameWrapper& game);

} // namespace gorvane
