// The garage's calls, in the order the loader's objects are reached.
#include "bindings/GarageRead.h"

#include "host/GameWrapper.h"

namespace gorvane {

namespace {

// The preset's name, or none when the preset is null.
std::optional<std::string> nameAt(ArrayWrapper<LoadoutSetWrapper>& presets, std::int32_t index) {
    const LoadoutSetWrapper preset = presets.Get(index);
    if (preset.IsNull()) {
        return std::nullopt;
    }
    return preset.GetName();
}

// Calls `read` with the preset list and its count when the garage has a list of at
// least one preset; none otherwise.
// The list is not handed out: a copy of it would be one more call of the loader's.
template <typename Result, typename Read>
std::optional<Result> withPresets(GameWrapper& game, Read&& read) {
    const LoadoutSaveWrapper save = game.GetUserLoadoutSave();
    if (save.IsNull()) {
        return std::nullopt;
    }
    ArrayWrapper<LoadoutSetWrapper> presets = save.GetPresets();
    if (presets.IsNull()) {
        return std::nullopt;
    }
    const int count = presets.Count();
    if (count <= 0) {
        return std::nullopt;
    }
    return read(presets, static_cast<std::int32_t>(count));
}

} // namespace

std::optional<std::vector<std::string>> readGarageList(GameWrapper& game) {
    return withPresets<std::vector<std::string>>(
        game,
        [](ArrayWrapper<LoadoutSetWrapper>& presets, std::int32_t count) -> std::optional<std::vector<std::string>> {
            std::vector<std::string> names;
            names.reserve(static_cast<std::size_t>(count));
            for (std::int32_t index = 0; index < count; ++index) {
                std::optional<std::string> name = nameAt(presets, index);
                if (!name) {
                    return std::nullopt;
                }
                names.push_back(std::move(*name));
            }
            return names;
        });
}

std::optional<PresetNameRead> readPresetName(GameWrapper& game, std::int32_t index) {
    return withPresets<PresetNameRead>(
        game, [index](ArrayWrapper<LoadoutSetWrapper>& presets, std::int32_t count) -> std::optional<PresetNameRead> {
            if (index < 0 || index >= count) {
                return PresetNameRead{count, std::nullopt};
            }
            std::optional<std::string> name = nameAt(presets, index);
            if (!name) {
                return std::nullopt;
            }
            return PresetNameRead{count, std::move(name)};
        });
}

std::optional<std::int32_t> readEquippedIndex(GameWrapper& game) {
    const LoadoutSaveWrapper save = game.GetUserLoadoutSave();
    if (save.IsNull()) {
        return std::nullopt;
    }
    const LoadoutSetWrapper equipped = save.GetEquippedLoadout();
    if (equipped.IsNull()) {
        return std::nullopt;
    }
    return save.GetIndex(equipped);
}

} // namespace gorvane
