// Applying one read of the garage's list to the binding table and the garage memory:
// named bindings follow their presets, those whose preset is gone or that cannot be
// followed are set aside, and every binding on a preset of the list learns its name.
// Changes only its arguments; the plug-in calls it under its state lock.
#pragma once

#include <string>
#include <vector>

#include "bindings/BindingTable.h"
#include "bindings/GarageMemory.h"

namespace gorvane {

struct ToldLine {
    std::string text;
    bool verboseOnly; // said only at gv_verbose 1, and never listed on the page
};

struct GarageFollowOutcome {
    // One line per binding that moved, was set aside or (verbose only) stayed on a
    // renamed preset, in order of its old slot; then, verbose only, that the names
    // were learned for the first time.
    std::vector<ToldLine> told;
    bool tableChanged = false;
    bool memoryChanged = false;
};

// The steps, with A the remembered list and B the read:
// 1. A binding is named while its memory entry counts (namedEntryCounts); every
//    other one is to learn.
// 2. If A is remembered, `follow` holds and A differs from B: each named binding is
//    carried by its fate (followPresets). It stays (a rename is told at verbose 1),
//    moves, or is set aside as gone, same-name or unexplained. A named binding that
//    moves onto the slot of a binding that stays without being named is set aside
//    with it, both as collision: which one the player meant cannot be known.
// 3. Every binding on a slot of B is named with B's name there.
// 4. The memory's list becomes B.
// 5. If no list was remembered and some binding was named, that is told (verbose 1).
// Set-aside entries already in the memory are never changed; new ones are numbered
// from memory.nextAsideId.
GarageFollowOutcome followGarage(BindingTable& table, GarageMemory& memory, const std::vector<std::string>& read,
                                 bool follow);

} // namespace gorvane
