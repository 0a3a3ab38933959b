#include "ConsoleCommands.h"

#include <optional>

#include "CVarManagerWrapper.h"
#include "CodeSafety.h"
#include "SlotText.h"

std::string numberedApplyName(std::int32_t slot) {
    return "gv_apply_" + std::to_string(slot);
}

std::string numberedApplyDescription(std::int32_t slot) {
    return "Apply BakkesMod preset for slot " + std::to_string(slot);
}

bool bindCommand(BindingTable& table, const CommandArguments& arguments, CVarManagerWrapper& console) {
    if (arguments.size() < 3) {
        return false;
    }
    const std::optional<std::int32_t> slot = parseSlot(arguments[1]);
    if (!slot) {
        return false;
    }
    const std::string& code = arguments[2];
    if (const char* reason = unstorableCodeReason(code)) {
        console.log(std::string("Binding not stored: ") + reason);
        return false;
    }
    table[*slot] = code;
    return true;
}

bool unbindCommand(BindingTable& table, const CommandArguments& arguments) {
    if (arguments.size() < 2) {
        return false;
    }
    const std::optional<std::int32_t> slot = parseSlot(arguments[1]);
    return slot && table.erase(*slot) > 0;
}

void listCommand(const BindingTable& table, CVarManagerWrapper& console) {
    if (table.empty()) {
        console.log("No bindings.");
        return;
    }
    for (const auto& [slot, code] : table) {
        console.log("Slot " + std::to_string(slot) + " -> " + code);
    }
}

const std::string* boundCode(const BindingTable& table, std::int32_t slot) {
    const auto binding = table.find(slot);
    return binding == table.end() ? nullptr : &binding->second;
}

const std::string* applyCommandCode(const BindingTable& table, const CommandArguments& arguments) {
    if (arguments.size() < 2) {
        return nullptr;
    }
    const std::optional<std::int32_t> slot = parseSlot(arguments[1]);
    return slot ? boundCode(table, *slot) : nullptr;
}
