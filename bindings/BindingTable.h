// The binding table: slot (0-based garage preset index) to item-mod code, walked
// in ascending signed order of the slot.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace gorvane {

using BindingTable = std::map<std::int32_t, std::string>;
using SlotSet = std::set<std::int32_t>;

// The code bound to the slot, or null when it has none.
inline const std::string* boundCode(const BindingTable& table, std::int32_t slot) {
    const auto binding = table.find(slot);
    return binding == table.end() ? nullptr : &binding->second;
}

} // namespace gorvane
