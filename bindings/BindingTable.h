// The binding table: slot (0-based garage preset index) to item-mod code, walked
// in ascending signed order of the slot.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace gorvane {

using BindingTable = std::map<std::int32_t, std::string>;

} // namespace gorvane
