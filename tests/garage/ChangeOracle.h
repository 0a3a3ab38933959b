// An oracle for recognising a change of the garage's list, written from the rule
// alone: it applies every sequence of at most two steps (delete, insert, rename to
// another name, move, swap of two different names) to a list and groups the lists
// it reaches by the fewest steps that reach them. A preset's fate is its image
// under every such fewest sequence, unclear where two disagree. Lists are strings
// with one character per preset name, so "aba" is three presets named a, b and a.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bindings/GarageChange.h"

namespace gorvane::oracle {

struct Outcome {
    int steps; // the fewest steps that reach the list: 0, 1 or 2
    std::vector<PresetFate> fates;
};

// The longest old list the oracle takes.
inline constexpr std::size_t kLongestOldList = 8;

// Every list reachable from `before` (at most kLongestOldList presets) in at most two
// steps, with its outcome. Inserted and renamed presets take their names from
// `alphabet`.
std::unordered_map<std::string, Outcome> reachableOutcomes(std::string_view before, std::string_view alphabet);

// The fates when no two steps explain the change: the common prefix stays and the
// common suffix moves by the difference in length, both capped so they do not
// overlap; everything between them, and every prefix or suffix preset whose name
// also occurs between them in either list, is unclear.
std::vector<PresetFate> bracketFates(std::string_view before, std::string_view after);

// One name per character, as followPresets takes lists.
std::vector<std::string> presetNames(std::string_view list);

} // namespace gorvane::oracle
