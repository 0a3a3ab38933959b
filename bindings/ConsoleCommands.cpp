#include "bindings/ConsoleCommands.h"

#include <optional>

#include "bindings/CodeSafety.h"
#include "bindings/SlotText.h"

namespace gorvane {

std::string numberedApplyName(std::int32_t slot) {
    return "gv_apply_" + std::to_string(slot);
}

std::string numberedApplyDescription(std::int32_t slot) {
    return "Apply BakkesMod preset for slot " + std::to_string(slot);
}

BindOutcome bindCommand(BindingTable& table, const CommandArguments& arguments) {
    BindOutcome outcome;
    if (arguments.size() < 3) {
        return outcome;
    }
    const std::optional<std::int32_t> slot = parseSlot(arguments[1]);
    if (!slot) {
        return outcome;
    }
    return bindCode(table, *slot, arguments[2]);
}

BindOutcome bindCode(BindingTable& table, std::int32_t slot, const std::string& code) {
    BindOutcome outcome;
    if (const char* reason = unstorableCodeReason(code)) {
        outcome.refusal = std::string("Binding not stored: ") + reason;
        return outcome;
    }
    table[slot] = code;
    outcome.changed = true;
    return outcome;
}

bool bindCurrentSlotArgument(const CommandArguments& arguments, std::optional<std::int32_t>& given) {
    given.reset();
    if (arguments.size() < 2) {
        return true;
    }
    given = parseSlot(arguments[1]);
    return given.has_value();
}

BindOutcome bindWornCode(BindingTable& table, std::optional<std::int32_t> slot,
                         const std::optional<std::string>& wornCode) {
    BindOutcome outcome;
    if (!slot) {
        outcome.refusal = kBindCurrentNothingEquipped;
    } else if (!wornCode) {
        outcome.refusal = kBindCurrentNoItemMod;
    } else if (wornCode->empty()) {
        outcome.refusal = kBindCurrentNoCode;
    } else {
        outcome = bindCode(table, *slot, *wornCode);
    }
    return outcome;
}

bool unbindCommand(BindingTable& table, const CommandArguments& arguments) {
    if (arguments.size() < 2) {
        return false;
    }
    const std::optional<std::int32_t> slot = parseSlot(arguments[1]);
    return slot && table.erase(*slot) > 0;
}

std::vector<std::string> listCommand(const BindingTable& table) {
    if (table.empty()) {
        return {"No bindings."};
    }
    std::vector<std::string> lines;
    lines.reserve(table.size());
    for (const auto& [slot, code] : table) {
        lines.push_back("Slot " + std::to_string(slot) + " -> " + code);
    }
    return lines;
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

} // namespace gorvane
