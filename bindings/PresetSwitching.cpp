#include "bindings/PresetSwitching.h"

#include <cstring>

#include "host/CVarManagerWrapper.h"
#include "bindings/CodeSafety.h"
#include "bindings/SlotText.h"

namespace gorvane {

std::int32_t equippedSlotOf(const void* parameters) {
    // The block belongs to the game: no alignment is promised, so copy the bytes.
    std::int32_t slot = 0;
    std::memcpy(&slot, parameters, sizeof slot);
    return slot;
}

std::string appliedCodeLine(const AppliedCode& applied, const std::string& code, bool verbose) {
    if (!verbose) {
        return applied.heldBackReason ? std::string("Item-mod code not applied: ") + applied.heldBackReason
                                      : std::string();
    }
    return applied.heldBackReason
               ? "Item-mod code of " + slotName(applied.slot) + " not applied: " + applied.heldBackReason
               : "Applied the code of " + slotName(applied.slot) + ": " + code;
}

AppliedCode appliedCodeOf(std::int32_t slot, const std::string& code) {
    // The console splits lines itself, so a code that could start a second
    // statement is held back rather than sent.
    return {slot, unsendableCodeReason(code)};
}

void sendItemModCode(CVarManagerWrapper& console, const AppliedCode& applied, const std::string& code, bool verbose) {
    if (!applied.heldBackReason) {
        console.executeCommand("cl_itemmod_code " + code, true);
        console.executeCommand("cl_itemmod_enabled 1", true);
    }
    const std::string line = appliedCodeLine(applied, code, verbose);
    if (!line.empty()) {
        console.log(line);
    }
}

} // namespace gorvane
