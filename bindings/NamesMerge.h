// What Gorvane takes from the names file when it may have been changed outside
// Gorvane (a reload, or a save that finds other bytes than Gorvane last read or
// wrote): the file as it is, except what Gorvane changed since the file last held
// its word. Those changes are the list (with the names of the bindings on it), if
// a read changed it, and each binding set aside or no longer set aside. Each one
// the file holds otherwise is named in one line.
#pragma once

#include <string>
#include <vector>

#include "bindings/GarageMemory.h"

namespace gorvane {

struct TakenNames {
    GarageMemory memory;
    std::vector<std::string> kept; // one line for each change the file held otherwise
};

// `saved`: the memory as the file last held it (read or written by Gorvane);
// `current`: Gorvane's memory now; `file`: what the file holds now. Set-aside
// bindings compare by slot, reason, name and code; the memory's ids and next id
// come from `current`, so the page's entries keep theirs.
TakenNames takeChangedNames(const GarageMemory& saved, const GarageMemory& current, const GarageMemory& file);

inline constexpr const char* kNamesFileChangedOutside =
    "preset_bindings.names.cfg was changed outside Gorvane: it was loaded again before saving";

// "Kept over the changed preset_bindings.names.cfg: " and what was kept.
inline constexpr const char* kKeptOverNamesFile = "Kept over the changed preset_bindings.names.cfg: ";

} // namespace gorvane
