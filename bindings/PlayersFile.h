// The binding file is the player's: what Gorvane takes from it when the player
// may have changed it (a reload, or a save that finds other bytes than Gorvane
// last read or wrote), and what a save writes back into it.
//
// The rule: the file is taken as it is, except for what the player changed in
// Gorvane since the last save that succeeded (bindings made, replaced or
// removed); those keep Gorvane's word, and each one the file holds otherwise is
// named in one line. A file line such a change overrides is left out of the load,
// as a line that holds no binding is, so it is kept beside the file with them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/BindingFile.h"
#include "bindings/BindingTable.h"

namespace gorvane {

// The slots the player changed in Gorvane since the last save that succeeded,
// each with the number of the last change to it, so that a save forgets only the
// changes it wrote.
using PlayerChanges = std::map<std::int32_t, std::uint64_t>;

struct TakenFile {
    BindingTable table;            // the file's bindings with the player's changes over them
    UnreadLines leftOut;           // lines no binding comes from, and lines a change overrode
    std::vector<std::string> kept; // one line for each change the file held otherwise
};

// Forgets the changes up to number `written`, which a save has written; a change
// made while it wrote stays.
void forgetSavedChanges(PlayerChanges& changes, std::uint64_t written);

TakenFile takePlayersFile(std::string_view bytes, const BindingTable& table, const PlayerChanges& changes);

// A file that was there with bindings (`known`: the bytes last read or written)
// and is now missing or empty: it may be an editor's truncate-then-write caught
// half way, or moved away by another program. It is never taken as an empty table.
bool fileVanished(bool missing, std::string_view bytes, const std::optional<std::string>& known);

// "preset_bindings.cfg was missing: Gorvane's 3 bindings were written to it again"
std::string vanishedFileLine(bool missing, std::size_t bindings);

inline constexpr const char* kFileChangedOutside =
    "preset_bindings.cfg was changed outside Gorvane: it was loaded again before saving";

// The left-out lines a save writes back before the table's when they could not be
// kept beside the file, so that none is lost: each as the file held it, with a line
// end. Only lines the next load skips again are written back: a line that would bind
// a slot the table does not hold stays out.
UnreadLines writtenBackLines(const UnreadLines& lines, const BindingTable& table);

} // namespace gorvane
