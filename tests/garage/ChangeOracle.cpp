// The brute-force oracle: presets carry the index they had, every step is applied
// to a copy, and fates are read back from where each old preset ended up.
#include "tests/garage/ChangeOracle.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <utility>

namespace gorvane::oracle {

namespace {

// A garage is kept in place, so the millions an exhaustive run makes cost no
// allocation each (nor do their names as keys, short enough for a string's own
// buffer).
constexpr std::size_t kLongest = kLongestOldList + 2;

// The two arrays run in step: names[k] and origins[k] belong to one preset, and only the first
// size entries count. erase and insert do not check bounds; kLongest leaves room for the two
// presets that two steps can add.
struct Garage {
    std::array<char, kLongest> names{};
    std::array<int, kLongest> origins{}; // each preset's index in the old list; -1 for one a step inserted
    std::size_t size = 0;

    void erase(std::size_t index) {
        for (std::size_t k = index; k + 1 < size; ++k) {
            names[k] = names[k + 1];
            origins[k] = origins[k + 1];
        }
        --size;
    }

    // Shifts from the back, so that no entry is overwritten before it is copied. An index equal to
    // size appends.
    void insert(std::size_t index, char name, int origin) {
        for (std::size_t k = size; k > index; --k) {
            names[k] = names[k - 1];
            origins[k] = origins[k - 1];
        }
        names[index] = name;
        origins[index] = origin;
        ++size;
    }

    std::string text() const { return std::string(names.data(), size); }
};

// Every garage one step makes of `garage`.
std::vector<Garage> oneStep(const Garage& garage, std::string_view alphabet) {
    const std::size_t n = garage.size;
    std::vector<Garage> made;
    made.reserve(n + (n + 1) * alphabet.size() + n * alphabet.size() + n * n);
    for (std::size_t i = 0; i < n; ++i) {
        Garage& deleted = made.emplace_back(garage);
        deleted.erase(i);
    }
    for (std::size_t j = 0; j <= n; ++j) {
        for (const char name : alphabet) {
            made.emplace_back(garage).insert(j, name, -1);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (const char name : alphabet) {
            // A rename keeps the origin, so the preset counts as staying at its index.
            if (name != garage.names[i]) {
                made.emplace_back(garage).names[i] = name;
            }
        }
    }
    // j is the index after the removal: moving 0 to 2 in "abc" leaves "bc", then gives "bca".
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (i != j) {
                Garage& moved = made.emplace_back(garage);
                moved.erase(i);
                moved.insert(j, garage.names[i], garage.origins[i]);
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (garage.names[i] != garage.names[j]) {
                Garage& swapped = made.emplace_back(garage);
                std::swap(swapped.names[i], swapped.names[j]);
                std::swap(swapped.origins[i], swapped.origins[j]);
            }
        }
    }
    return made;
}

// The sequences that reach one list: how many steps, and per old preset where the
// first of them took it (-1: deleted) and whether a later one disagreed.
struct Group {
    int steps;
    std::array<int, kLongest> image;
    std::array<bool, kLongest> disagreed;
};

// Turns origins (new position to old index) around into image (old index to new position). Calls
// must come in rising order of steps, because the first to reach a list fixes its fewest steps.
void record(std::unordered_map<std::string, Group>& groups, const Garage& garage, int steps) {
    std::array<int, kLongest> image;
    // A deleted preset is not met below and keeps -1, as do the entries past the old list's end,
    // which therefore never disagree.
    image.fill(-1);
    for (std::size_t position = 0; position < garage.size; ++position) {
        if (garage.origins[position] >= 0) {
            image[static_cast<std::size_t>(garage.origins[position])] = static_cast<int>(position);
        }
    }
    const auto [entry, added] = groups.try_emplace(garage.text(), Group{steps, image, {}});
    Group& group = entry->second;
    if (added) {
        return;
    }
    // A longer way to a list already reached has no say: deleting a preset and inserting its name
    // again ends at the old list, but must not make its fate unclear.
    if (group.steps < steps) {
        return;
    }
    // Comparing with the first image is enough: if two images differ, at least one differs from
    // it. From "aa" to "a", deleting either preset gives {-1, 0} and {0, -1}, so both become
    // unclear.
    for (std::size_t k = 0; k < kLongest; ++k) {
        group.disagreed[k] = group.disagreed[k] || group.image[k] != image[k];
    }
}

// The callers ask about each list alone, so a name that occurs once before and once after is not a
// shared one.
bool occursTwice(std::string_view list, char name) {
    return std::count(list.begin(), list.end(), name) >= 2;
}

} // namespace

std::unordered_map<std::string, Outcome> reachableOutcomes(std::string_view before, std::string_view alphabet) {
    // A longer list could run past the fixed arrays after two inserts.
    if (before.size() > kLongestOldList) {
        std::abort();
    }
    Garage start;
    for (std::size_t k = 0; k < before.size(); ++k) {
        start.insert(k, before[k], static_cast<int>(k));
    }
    std::unordered_map<std::string, Group> groups;
    record(groups, start, 0);
    // Kept for a second walk: the one-step lists must all be recorded before the first two-step
    // one, or a two-step sequence could claim a group that one step also reaches.
    const std::vector<Garage> firstSteps = oneStep(start, alphabet);
    for (const Garage& garage : firstSteps) {
        record(groups, garage, 1);
    }
    for (const Garage& first : firstSteps) {
        for (const Garage& garage : oneStep(first, alphabet)) {
            record(groups, garage, 2);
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
    // From "aaa" to "aaaxyaa" the prefix is 3 and the common ending 2, but min(3, 7) - 3 leaves 0
    // for the suffix, so no preset is counted in both.
    suffix = std::min(suffix, std::min(n, m) - prefix);
    const std::string between = std::string(before.substr(prefix, n - suffix - prefix)) +
                                std::string(after.substr(prefix, m - suffix - prefix));
    std::vector<PresetFate> fates;
    for (std::size_t k = 0; k < n; ++k) {
        // An old preset that lies between is part of this text itself, so it is named too and
        // falls to the last branch.
        const bool named = between.find(before[k]) != std::string::npos;
        if (k < prefix && !named) {
            fates.push_back(PresetFate::at(k));
        } else if (k >= n - suffix && !named) {
            // m is added before n is taken away, so the unsigned value does not dip below zero
            // when the list has shrunk: k 4, m 3 and n 5 give 2.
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
