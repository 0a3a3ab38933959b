// Preset switching: how an equip-preset event names a slot, and how an item-mod
// code reaches the host, the one way it is ever sent.
#pragma once

#include <cstdint>
#include <string>

class CVarManagerWrapper;

namespace gorvane {

// The game's name of the event that equips a garage preset.
inline constexpr const char* kEquipPresetEvent = "Function TAGame.GFxData_LoadoutSets_TA.EquipPreset";

// The slot in an equip-preset event's parameter block: its first signed 32-bit
// integer. The block must not be null.
std::int32_t equippedSlotOf(const void* parameters);

// Sends "cl_itemmod_code " and the code, then "cl_itemmod_enabled 1". A code that
// could make the console run anything else is not sent: one log line says why.
void sendItemModCode(CVarManagerWrapper& console, const std::string& code);

} // namespace gorvane
