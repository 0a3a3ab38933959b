// The garage's presets and their edits.
#include "sandbox/pluginsdk/Garage.h"

#include <algorithm>
#include <iterator>

namespace sandbox {

namespace {

// Plain names of distinct looks, as a player's garage might hold.
const char* const kStartingPresets[] = {"Octane Blue", "Dominus Red", "Fennec Gold", "Breakout Black", "Merc Green"};

} // namespace

// Keeps an ordered list of presets in which an index is only a position and the id is the
// identity. The equipped preset is held by id, so inserting, moving, swapping or renaming leaves
// the same preset equipped. Methods that touch the list from outside take the lock and hand back
// copies, while newPreset, inside and placed take no lock and rely on their caller holding it.
// Filling the list clears the equipped preset, so it has to come before equip.
void Garage::startAsAPlayers() {
    setPresets(std::vector<std::string>(std::begin(kStartingPresets), std::end(kStartingPresets)));
    equip(0);
}

GaragePreset Garage::newPreset(std::string name) {
    // The counter only goes up, even when the list is replaced, so an id kept from a removed
    // preset does not come to mean a new one.
    return GaragePreset{++lastId, std::move(name), false};
}

bool Garage::inside(std::int32_t index) const {
    // Five presets allow 0 to 4, and an empty list allows nothing. The sign is tested before the
    // cast to an unsigned size.
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

PlacedPreset Garage::placed(std::int32_t index) const {
    // Indexes without a check, so the caller must have tested the index against the current list.
    return PlacedPreset{index, list[static_cast<std::size_t>(index)]};
}

void Garage::setPresets(const std::vector<std::string>& names) {
    const std::lock_guard<std::mutex> guard(lock);
    list.clear();
    for (const std::string& name : names) {
        list.push_back(newPreset(name));
    }
    // The old ids left with the old list, so nothing is equipped until equip is called again.
    equippedId = kNoPreset;
}

bool Garage::setNullPreset(std::int32_t index) {
    const std::lock_guard<std::mutex> guard(lock);
    if (!inside(index)) {
        return false;
    }
    // Only marks the entry: it keeps its place, id and name, and still counts towards the list's
    // size.
    list[static_cast<std::size_t>(index)].null = true;
    return true;
}

void Garage::setReading(GarageReading reading) {
    const std::lock_guard<std::mutex> guard(lock);
    readingNow = reading;
}

GarageReading Garage::reading() const {
    const std::lock_guard<std::mutex> guard(lock);
    return readingNow;
}

std::optional<PlacedPreset> Garage::add(std::string name, std::optional<std::int32_t> index) {
    const std::lock_guard<std::mutex> guard(lock);
    // Without an index the preset goes at the end. The end is a valid place, so with five presets
    // 0 to 5 are accepted, one more than inside() allows.
    const auto at = index.value_or(static_cast<std::int32_t>(list.size()));
    if (at < 0 || static_cast<std::size_t>(at) > list.size()) {
        return std::nullopt;
    }
    list.insert(list.begin() + at, newPreset(std::move(name)));
    return placed(at);
}

std::optional<PlacedPreset> Garage::remove(std::int32_t index) {
    const std::lock_guard<std::mutex> guard(lock);
    if (!inside(index)) {
        return std::nullopt;
    }
    // Copied before the erase, as the entry is needed for the id test and the result.
    const PlacedPreset removed = placed(index);
    list.erase(list.begin() + index);
    if (equippedId == removed.preset.id) {
        // No neighbour takes over: removing the equipped preset leaves none equipped.
        equippedId = kNoPreset;
    }
    return removed;
}

std::optional<std::pair<std::string, PlacedPreset>> Garage::rename(std::int32_t index, std::string name) {
    const std::lock_guard<std::mutex> guard(lock);
    if (!inside(index)) {
        return std::nullopt;
    }
    std::string old = std::exchange(list[static_cast<std::size_t>(index)].name, std::move(name));
    // Pairs the old name with the preset as it now stands, under its new name and unchanged id.
    return std::make_pair(std::move(old), placed(index));
}

std::optional<std::pair<PlacedPreset, PlacedPreset>> Garage::swap(std::int32_t first, std::int32_t second) {
    const std::lock_guard<std::mutex> guard(lock);
    if (!inside(first) || !inside(second) || first == second) {
        return std::nullopt;
    }
    std::swap(list[static_cast<std::size_t>(first)], list[static_cast<std::size_t>(second)]);
    // Read after the exchange, so the first result is the preset now at first, which used to be at
    // second.
    return std::make_pair(placed(first), placed(second));
}

std::optional<PlacedPreset> Garage::move(std::int32_t from, std::int32_t to) {
    const std::lock_guard<std::mutex> guard(lock);
    if (!inside(from) || !inside(to) || from == to) {
        return std::nullopt;
    }
    const auto begin = list.begin();
    if (from < to) {
        // Moving later shifts those between one place forward in the list's order: A B C D E from
        // 1 to 3 rotates B C D into C D B, giving A C D B E.
        std::rotate(begin + from, begin + from + 1, begin + to + 1);
    } else {
        // Moving earlier shifts them one place back: A B C D E from 3 to 1 rotates B C D into D B
        // C, giving A D B C E.
        std::rotate(begin + to, begin + from, begin + from + 1);
    }
    return placed(to);
}

bool Garage::equip(std::int32_t index) {
    const std::lock_guard<std::mutex> guard(lock);
    if (!inside(index)) {
        // A refused index leaves the preset equipped before in place.
        return false;
    }
    equippedId = list[static_cast<std::size_t>(index)].id;
    return true;
}

std::vector<GaragePreset> Garage::presets() const {
    const std::lock_guard<std::mutex> guard(lock);
    // A copy, so the caller can walk it without the lock while other threads edit the garage.
    return list;
}

std::int32_t Garage::count() const {
    const std::lock_guard<std::mutex> guard(lock);
    return static_cast<std::int32_t>(list.size());
}

std::optional<GaragePreset> Garage::presetAt(std::int32_t index) const {
    const std::lock_guard<std::mutex> guard(lock);
    if (!inside(index)) {
        return std::nullopt;
    }
    return list[static_cast<std::size_t>(index)];
}

std::int32_t Garage::indexOf(PresetId id) const {
    const std::lock_guard<std::mutex> guard(lock);
    const auto found =
        std::find_if(list.begin(), list.end(), [id](const GaragePreset& preset) { return preset.id == id; });
    // Gives -1 when no preset has the id, as after its removal. The position holds only until the
    // next edit, so keep the id for longer use.
    return found == list.end() ? -1 : static_cast<std::int32_t>(std::distance(list.begin(), found));
}

std::optional<std::string> Garage::nameOf(PresetId id) const {
    const std::lock_guard<std::mutex> guard(lock);
    for (const GaragePreset& preset : list) {
        if (preset.id == id) {
            return preset.name;
        }
    }
    return std::nullopt;
}

PresetId Garage::equipped() const {
    const std::lock_guard<std::mutex> guard(lock);
    // An id, not an index. Turning it into a position with indexOf takes the lock a second time,
    // so the preset may be gone by then.
    return equippedId;
}

} // namespace sandbox
