// Recognising how the garage's list of preset names changed between two reads, so
// that a binding can follow its preset. Five steps carry presets from old positions
// to new: delete(i); insert(j, x); rename(i, x) to another name; move(i, j); and
// swap(i, j) of two different names. With d the fewest steps that turn the old list
// into the new one, if d is two or less, a preset's fate is its image under every
// sequence of d steps that does it; where two such sequences disagree, the preset's
// fate is unclear.
//
// When no two steps explain the change (or either list is longer than
// kTwoStepListLimit and one step does not), the bracket rule: with p the common
// prefix's length and s the common suffix's, capped at min(n, m) - p so the two
// never overlap, old indices below p stay, those in the last s move by m - n, and
// every other one is unclear; so is a prefix or suffix index whose name also occurs
// between them, in either list.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace gorvane {

// Longer lists are not searched for two steps: the search grows with the cube of the
// length, and with the fourth power for lists full of one name.
inline constexpr std::size_t kTwoStepListLimit = 128;

struct PresetFate {
    enum class Kind { At, Gone, Unclear };

    Kind kind;
    std::size_t index; // At: the preset's index in the new list; 0 otherwise
    bool sameName;     // Unclear: its name occurs twice or more in the old list or in the new one

    static PresetFate at(std::size_t index) { return {Kind::At, index, false}; }
    static PresetFate gone() { return {Kind::Gone, 0, false}; }
    static PresetFate unclear(bool sameName) { return {Kind::Unclear, 0, sameName}; }

    bool operator==(const PresetFate& other) const {
        return kind == other.kind && index == other.index && sameName == other.sameName;
    }
    bool operator!=(const PresetFate& other) const { return !(*this == other); }
};

// One fate per old index. Names compare as bytes.
std::vector<PresetFate> followPresets(const std::vector<std::string>& before, const std::vector<std::string>& after);

} // namespace gorvane
