// The game's garage: its presets in order, which one is equipped, and whether a
// plug-in can read them. Each preset is an object of its own, so the equipped
// one stays equipped when others are added, deleted or moved around it, and a
// preset handle names one preset, not a position. It starts as a player's
// garage does in the sandbox program, with a few presets of distinct names, the
// first one equipped (startAsAPlayers); a host made in-process starts with none, so
// that plug-ins see no garage unless a test sets one up.
// Any thread may use it: its data is behind its own lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/SdkExport.h"

namespace sandbox {

// Names a preset for as long as the garage lives; never reused.
using PresetId = std::uint64_t;
constexpr PresetId kNoPreset = 0;

struct GaragePreset {
    PresetId id = kNoPreset;
    std::string name;
    // The game hands out a null handle for it, as for one it failed to load.
    bool null = false;
};

struct PlacedPreset {
    std::int32_t index;
    GaragePreset preset;
};

// What a plug-in gets from the garage: the whole of it, a null preset list
// behind a loadout save, or a null loadout save.
enum class GarageReading { Readable, NullPresetList, NullLoadoutSave };

class PLUGINSDK_API Garage {
public:
    Garage() = default;
    Garage(const Garage&) = delete;
    Garage& operator=(const Garage&) = delete;

    // A player's garage: five presets of distinct names, the first one equipped.
    void startAsAPlayers();

    // Replaces every preset (names a console cannot type included); none is equipped then.
    void setPresets(const std::vector<std::string>& names);
    // False when there is no preset at the index.
    bool setNullPreset(std::int32_t index);
    void setReading(GarageReading reading);
    GarageReading reading() const;

    // Each edit returns the presets it touched, each with its index afterwards;
    // none, and no change, when an index is outside the garage. A preset is added
    // at an index from 0 to the count, or at the end; a move's TO is the preset's
    // index afterwards.
    std::optional<PlacedPreset> add(std::string name, std::optional<std::int32_t> index = std::nullopt);
    std::optional<PlacedPreset> remove(std::int32_t index);
    // The old name, and the preset with its new one.
    std::optional<std::pair<std::string, PlacedPreset>> rename(std::int32_t index, std::string name);
    // None for one index twice as well.
    std::optional<std::pair<PlacedPreset, PlacedPreset>> swap(std::int32_t first, std::int32_t second);
    std::optional<PlacedPreset> move(std::int32_t from, std::int32_t to);
    // Equips the preset at the index; false (nothing changes) when there is none.
    bool equip(std::int32_t index);

    std::vector<GaragePreset> presets() const;
    std::int32_t count() const;
    std::optional<GaragePreset> presetAt(std::int32_t index) const;
    // Where the preset is now; -1 when it is not in the garage.
    std::int32_t indexOf(PresetId id) const;
    // The preset's name, or none when it is no longer in the garage.
    std::optional<std::string> nameOf(PresetId id) const;
    PresetId equipped() const;

private:
    bool inside(std::int32_t index) const; // with the lock held
    PlacedPreset placed(std::int32_t index) const;
    GaragePreset newPreset(std::string name);

    mutable std::mutex lock;
    std::vector<GaragePreset> list;
    PresetId lastId = kNoPreset;
    PresetId equippedId = kNoPreset;
    GarageReading readingNow = GarageReading::Readable;
};

} // namespace sandbox
