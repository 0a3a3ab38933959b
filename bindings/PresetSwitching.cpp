// Preset switching: the equip-preset hook, the enable switch, and applyCode, the
// one way an item-mod code reaches the host.
#include <cstring>
#include <string>

#include "CodeSafety.h"
#include "Gorvane.h"

void Gorvane::applyCode(const std::string& code) {
    if (!consoleHandle) {
        return;
    }
    // The console splits lines itself, so a code that could start a second
    // statement is held back rather than sent.
    if (const char* reason = unsendableCodeReason(code)) {
        consoleHandle->log(std::string("Item-mod code not applied: ") + reason);
        return;
    }
    consoleHandle->executeCommand("cl_itemmod_code " + code, true);
    consoleHandle->executeCommand("cl_itemmod_enabled 1", true);
}

void Gorvane::applyBinding(std::int32_t slot) {
    const auto binding = bindings.find(slot);
    if (binding != bindings.end()) {
        applyCode(binding->second);
    }
}

void Gorvane::handleEquipPreset(ActorWrapper /*caller*/, void* parameters, std::string /*eventName*/) {
    if (!enabled || parameters == nullptr) {
        return;
    }
    // The block belongs to the game: no alignment is promised, so copy the bytes.
    std::int32_t slot = 0;
    std::memcpy(&slot, parameters, sizeof slot);
    equippedSlot = slot;
    applyBinding(slot);
}

void Gorvane::handleEnabledChanged(std::string /*oldValue*/, CVarWrapper variable) {
    enabled = variable.getBoolValue();
}
