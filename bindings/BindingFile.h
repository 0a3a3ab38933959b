// The binding file's format: one "slot code" line per binding. Parsing and
// formatting over bytes in memory; reading and writing the file is elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bindings/BindingTable.h"

namespace gorvane {

inline constexpr const char* kBindingFileName = "preset_bindings.cfg";

struct BindingLine {
    std::int32_t slot;
    std::string_view code; // points into the parsed line
};

// One line without its line end: blanks, the slot, blanks, then the code (the rest
// of the line, never empty). Nothing when the line holds no binding.
std::optional<BindingLine> parseBindingLine(std::string_view line);

// The lines of a file that give the table nothing, as the file holds them (each
// with its own line end, in the file's order): every line that holds no binding,
// blank lines aside, and every line a later line of its slot replaces.
struct UnreadLines {
    std::string bytes;
    std::size_t count = 0;
};

// Adds every binding of the file's bytes to `table`; a later line for a slot
// replaces an earlier one, and entries already in the table stay unless replaced.
// A UTF-8 byte-order mark at the very start is skipped; it belongs to no line.
// Returns the lines that added nothing. A line for one of the `overridden` slots
// adds nothing either: something else has the word on that slot.
UnreadLines parseBindings(std::string_view bytes, BindingTable& table, const SlotSet& overridden = {});

// The whole file for `table`: each binding as decimal slot, one space, the code's
// bytes, CR LF, in ascending slot order. An empty table gives no bytes at all.
std::string formatBindings(const BindingTable& table);

} // namespace gorvane
