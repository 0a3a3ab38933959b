// The names file's format: the garage's list as last read, the named bindings and
// the bindings set aside, one line each. Parsing and formatting over bytes in
// memory; reading and writing the file is elsewhere.
//
//     preset INDEX NAME            the list: INDEX 0..n-1, each once
//     bound SLOT NAME CODE         a named binding
//     aside SLOT REASON NAME CODE  a binding set aside; SLOT is the slot it had
//
// Fields are one space apart. INDEX and SLOT are decimal as the binding file writes
// slots (`-` only before a negative slot, no `+`, no leading zero, within 32 bits);
// NAME and CODE are quoted fields (bindings/NameText.h); REASON is a word of
// asideReasonWord.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bindings/BindingFile.h"
#include "bindings/GarageMemory.h"

namespace gorvane {

inline constexpr const char* kNamesFileName = "preset_bindings.names.cfg";

struct NamesFileRead {
    // The list (none when the file gives none, or an incomplete one), every readable
    // `bound` line, stale ones included (forgetStaleNames drops them against the
    // binding table), and the `aside` lines in the file's order, numbered from the
    // first id given; nextAsideId is one past the last.
    GarageMemory memory;
    // The lines that give the memory nothing, as the file holds them (each with its
    // own line end, in the file's order): junk, an unknown kind or reason, extra
    // fields, a bad escape, a `preset` or `bound` line that a later line of its index
    // or slot replaces, and every `preset` line of an incomplete list. Blank lines
    // are skipped.
    UnreadLines unread;
};

// Lines end at LF; the CR of a CR LF pair and a UTF-8 byte-order mark at the very
// start belong to no line. The list is incomplete unless its `preset` lines give
// every index from 0 to the highest.
NamesFileRead parseNames(std::string_view bytes, std::uint64_t firstAsideId);

// The whole file: the `preset` lines by index, the `bound` lines by slot, the
// `aside` lines in the memory's order, each ending in CR LF. Nothing to remember
// gives no bytes at all. Ids are not written.
std::string formatNames(const GarageMemory& memory);

} // namespace gorvane
