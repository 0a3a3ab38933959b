#include "bindings/PresetSwitching.h"

#include <cstring>

#include "host/CVarManagerWrapper.h"
#include "bindings/CodeSafety.h"

namespace gorvane {

std::int32_t equippedSlotOf(const void* parameters) {
    // The block belongs to the game: no alignment is promised, so copy the bytes.
    std::int32_t slot = 0;
    std::memcpy(&slot, parameters, sizeof slot);
    return slot;
}

void sendItemModCode(CVarManagerWrapper& console, const std::string& code) {
    // The console splits lines itself, so a code that could start a second
    // statement is held back rather than sent.
    if (const char* reason = unsendableCodeReason(code)) {
        console.log(std::string("Item-mod code not applied: ") + reason);
        return;
    }
    console.executeCommand("cl_itemmod_code " + code, true);
    console.executeCommand("cl_itemmod_enabled 1", true);
}

} // namespace gorvane
