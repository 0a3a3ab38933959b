// The brute-force oracle: presets carry the index they had, every step is applied
// to a copy, and fates are read back from where each old preset ended up.
#include "tests/garage/ChangeOracle.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace gorvane::oracle {

namespace {

struct Preset {
    char name;
    int origin; // its index in the old list; -1 for a preset a step inserted
};

using Garage = std::vector<Preset>;

std::string namesOf(const Garage& garage) {
    std::string names;
    for (const Preset& preset : garage) {
        names += preset.name;
    }
    return names;
}

// Every garage one step makes of `garage`.
std::vector<Garage> oneStep(const Garage& garage, std::string_view alphabet) {
    const std::size_t n = garage.size();
    const auto at = [](Garage& g, std::size_t index) { return g.begin() + static_cast<std::ptrdiff_t>(index); };
    std::vector<Garage> made;
    for (std::size_t i = 0; i < n; ++i) {
        Garage deleted = garage;
        deleted.erase(at(deleted, i));
        made.push_back(std::move(deleted));
    }
    for (std::size_t j = 0; j <= n; ++j) {
        for (const char name : alphabet) {
            Garage inserted = garage;
            inserted.insert(at(inserted, j), Preset{name, -1});
            made.push_back(std::move(inserted));
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (const char name : alphabet) {
            if (name != garage[i].name) {
                Garage renamed = garage;
                renamed[i].name = name;
                made.push_back(std::move(renamed));
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j) {
                continue;
            }
            Garage moved = garage;
            const Preset taken = moved[i];
            moved.erase(at(moved, i));
            moved.insert(at(moved, j), taken);
            made.push_back(std::move(moved));
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (garage[i].name != garage[j].name) {
                Garage swapped = garage;
                std::swap(swapped[i], swapped[j]);
                made.push_back(std::move(swapped));
            }
        }
    }
    return made;
}

// The sequences that reach one list: how many steps, and per old preset where the
// first of them took it (-1: deleted) and whether a later one disagreed.
struct Group {
    int steps;
    std::vector<int> image;
    std::vector<bool> disagreed;
};

void record(std::unordered_map<std::string, Group>& groups, const Garage& garage, int steps, std::size_t oldSize) {
    std::vector<int> image(oldSize, -1);
    for (std::size_t position = 0; position < garage.size(); ++position) {
        if (garage[position].origin >= 0) {
            image[static_cast<std::size_t>(garage[position].origin)] = static_cast<int>(position);
        }
    }
    const auto [entry, added] = groups.try_emplace(namesOf(garage), Group{steps, image, std::vector<bool>(oldSize)});
    Group& group = entry->second;
    if (added || group.steps < steps) {
        return;
    }
    for (std::size_t k = 0; k < oldSize; ++k) {
        if (group.image[k] != image[k]) {
            group.disagreed[k] = true;
        }
    }
}

bool occursTwice(std::string_view list, char name) {
    return std::count(list.begin(), list.end(), name) >= 2;
}

} // namespace

std::unordered_map<std::string, Outcome> reachableOutcomes(std::string_view before, std::string_view alphabet) {
    Garage start;
    for (std::size_t k = 0; k < before.size(); ++k) {
        start.push_back(Preset{before[k], static_cast<int>(k)});
    }
    std::unordered_map<std::string, Group> groups;
    record(groups, start, 0, before.size());
    const std::vector<Garage> firstSteps = oneStep(start, alphabet);
    for (const Garage& garage : firstSteps) {
        record(groups, garage, 1, before.size());
    }
    for (const Garage& first : firstSteps) {
        for (const Garage& garage : oneStep(first, alphabet)) {
            record(groups, garage, 2, before.size());
        }
    }
    std::unordered_map<std::string, Outcome> outcomes;
    for (const auto& [after, group] : groups) {
        Outcome outcome{group.steps, {}};
        for (std::size_t k = 0; k < before.size(); ++k) {
            if (group.disagreed[k]) {
                outcome.fates.push_back(
                    PresetFate::unclear(occursTwice(before, before[k]) || occursTwice(after, before[k])));
            } else if (group.image[k] < 0) {
                outcome.fates.push_back(PresetFate::gone());
            } else {
                outcome.fates.push_back(PresetFate::at(static_cast<std::size_t>(group.image[k])));
            }
        }
        outcomes.emplace(after, std::move(outcome));
    }
    return outcomes;
}

std::vector<PresetFate> bracketFates(std::string_view before, std::string_view after) {
    const std::size_t n = before.size();
    const std::size_t m = after.size();
    std::size_t prefix = 0;
    while (prefix < std::min(n, m) && before[prefix] == after[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < std::min(n, m) && before[n - 1 - suffix] == after[m - 1 - suffix]) {
        ++suffix;
    }
    suffix = std::min(suffix, std::min(n, m) - prefix);
    const std::string between = std::string(before.substr(prefix, n - suffix - prefix)) +
                                std::string(after.substr(prefix, m - suffix - prefix));
    std::vector<PresetFate> fates;
    for (std::size_t k = 0; k < n; ++k) {
        const bool named = between.find(before[k]) != std::string::npos;
        if (k < prefix && !named) {
            fates.push_back(PresetFate::at(k));
        } else if (k >= n - suffix && !named) {
            fates.push_back(PresetFate::at(k + m - n));
        } else {
            fates.push_back(PresetFate::unclear(occursTwice(before, before[k]) || occursTwice(after, before[k])));
        }
    }
    return fates;
}

std::vector<std::string> presetNames(std::string_view list) {
    std::vector<std::string> names;
    for (const char name : list) {
        names.emplace_back(1, name);
    }
    return names;
}

} // namespace gorvane::oracle
