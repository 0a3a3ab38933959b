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

// The last apply: the slot whose code was sent, or held back and why.
struct AppliedCode {
    std::int32_t slot;
    const char* heldBackReason; // null: sent; else unsendableCodeReason's words
};

// The apply of the slot's code: held back when it could make the console run
// anything but the one item-mod command.
AppliedCode appliedCodeOf(std::int32_t slot, const std::string& code);

// Sends "cl_itemmod_code " and the code, then "cl_itemmod_enabled 1", unless
// `applied` holds it back; then logs appliedCodeLine.
void sendItemModCode(CVarManagerWrapper& console, const AppliedCode& applied, const std::string& code, bool verbose);

// What an apply logs: a held-back code's line whatever gv_verbose holds, naming
// the slot at gv_verbose 1; a sent code's line only at gv_verbose 1. Empty: nothing.
std::string appliedCodeLine(const AppliedCode& applied, const std::string& code, bool verbose);

} // namespace gorvane
