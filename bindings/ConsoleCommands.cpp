// The console commands gv_bind, gv_unbind, gv_list, gv_apply and gv_apply_1..10.
// Every number they take or print is a slot, used as typed.
#include <optional>
#include <string>

#include "CodeSafety.h"
#include "Gorvane.h"
#include "SlotText.h"

void Gorvane::handleBind(std::vector<std::string> arguments) {
    if (arguments.size() < 3) {
        return;
    }
    try {
        const std::optional<std::int32_t> slot = parseSlot(arguments[1]);
        if (!slot) {
            return;
        }
        const std::string& code = arguments[2];
        if (const char* reason = unstorableCodeReason(code)) {
            consoleHandle->log(std::string("Binding not stored: ") + reason);
            return;
        }
        bindings[*slot] = code;
        saveBindings();
    } catch (...) {
        // A console command fails silently; a change already made stays made.
    }
}

void Gorvane::handleUnbind(std::vector<std::string> arguments) {
    if (arguments.size() < 2) {
        return;
    }
    try {
        const std::optional<std::int32_t> slot = parseSlot(arguments[1]);
        if (slot && bindings.erase(*slot) > 0) {
            saveBindings();
        }
    } catch (...) {
    }
}

void Gorvane::handleList(std::vector<std::string> /*arguments*/) {
    if (bindings.empty()) {
        consoleHandle->log("No bindings.");
        return;
    }
    for (const auto& [slot, code] : bindings) {
        consoleHandle->log("Slot " + std::to_string(slot) + " -> " + code);
    }
}

void Gorvane::handleApply(std::vector<std::string> arguments) {
    if (arguments.size() < 2) {
        return;
    }
    try {
        if (const std::optional<std::int32_t> slot = parseSlot(arguments[1])) {
            applyBinding(*slot);
        }
    } catch (...) {
    }
}

void Gorvane::handleApplyNumbered(std::int32_t slot, std::vector<std::string> /*arguments*/) {
    applyBinding(slot);
}
