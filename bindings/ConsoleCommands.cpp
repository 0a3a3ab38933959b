#include "bindings/ConsoleCommands.h"

#include <optional>

#include "bindings/BindingFile.h"
#include "bindings/CodeSafety.h"
#include "bindings/SlotText.h"

namespace gorvane {

std::string numberedApplyName(std::int32_t slot) {
    return "gv_apply_" + std::to_string(slot);
}

std::string numberedApplyDescription(std::int32_t slot) {
    return "Apply BakkesMod preset for slot " + std::to_string(slot);
}

namespace {

// The answer to a command without the arguments it needs.
std::string usage(const char* command, const char* arguments) {
    return std::string("Usage: ") + command + " " + arguments + " (the slot counts from 0)";
}

std::string notASlot(const std::string& text) {
    return "Not a slot number: " + text;
}

} // namespace

std::string slotName(std::int32_t slot) {
    return "slot " + std::to_string(slot) + " (Preset " + std::to_string(presetNumber(slot)) + ")";
}

BindOutcome bindCommand(BindingTable& table, const CommandArguments& arguments) {
    BindOutcome outcome;
    if (arguments.size() < 3) {
        outcome.reply.answer = usage(kBindCommand.name, "SLOT CODE");
        return outcome;
    }
    const std::optional<std::int32_t> slot = parseSlot(arguments[1]);
    if (!slot) {
        outcome.reply.answer = notASlot(arguments[1]);
        return outcome;
    }
    return bindCode(table, *slot, arguments[2]);
}

BindOutcome bindCode(BindingTable& table, std::int32_t slot, const std::string& code) {
    BindOutcome outcome;
    if (const char* reason = unstorableCodeReason(code)) {
        outcome.reply.always = std::string("Binding not stored: ") + reason;
        return outcome;
    }
    std::string& bound = table[slot];
    outcome.reply.answer = "Bound " + slotName(slot) + " to " + code + (bound.empty() ? "" : ", replacing " + bound);
    bound = code;
    outcome.changed = true;
    if (const char* reason = unsendableCodeReason(code)) {
        outcome.reply.always = std::string(kNeverAppliedLead) + reason;
    }
    return outcome;
}

BindCurrentSlot bindCurrentSlotArgument(const CommandArguments& arguments) {
    BindCurrentSlot slot;
    if (arguments.size() >= 2) {
        slot.given = parseSlot(arguments[1]);
        if (!slot.given) {
            slot.valid = false;
            slot.answer = notASlot(arguments[1]);
        }
    }
    return slot;
}

std::string reloadAnswer(std::size_t bindings) {
    return std::string("Loaded ") + kBindingFileName + " again: " + std::to_string(bindings) +
           (bindings == 1 ? " binding" : " bindings");
}

BindOutcome bindWornCode(BindingTable& table, std::optional<std::int32_t> slot,
                         const std::optional<std::string>& wornCode) {
    BindOutcome outcome;
    if (!slot) {
        outcome.reply.always = kBindCurrentNothingEquipped;
    } else if (!wornCode) {
        outcome.reply.always = kBindCurrentNoItemMod;
    } else if (wornCode->empty()) {
        outcome.reply.always = kBindCurrentNoCode;
    } else {
        outcome = bindCode(table, *slot, *wornCode);
    }
    return outcome;
}

UnbindOutcome unbindCommand(BindingTable& table, const CommandArguments& arguments) {
    UnbindOutcome outcome;
    if (arguments.size() < 2) {
        outcome.answer = usage(kUnbindCommand.name, "SLOT");
        return outcome;
    }
    const std::optional<std::int32_t> slot = parseSlot(arguments[1]);
    if (!slot) {
        outcome.answer = notASlot(arguments[1]);
        return outcome;
    }
    outcome.removed = table.erase(*slot) > 0;
    outcome.answer =
        outcome.removed ? "Unbound " + slotName(*slot) : "Nothing to unbind: " + slotName(*slot) + " has no binding";
    return outcome;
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

ApplyTarget applySlotTarget(const BindingTable& table, std::int32_t slot) {
    ApplyTarget target;
    target.slot = slot;
    target.code = boundCode(table, slot);
    if (!target.code) {
        target.answer = "Nothing applied: " + slotName(slot) + " has no binding";
    }
    return target;
}

ApplyTarget applyCommandTarget(const BindingTable& table, const CommandArguments& arguments) {
    if (arguments.size() < 2) {
        return {0, nullptr, usage(kApplyCommand.name, "SLOT")};
    }
    const std::optional<std::int32_t> slot = parseSlot(arguments[1]);
    if (!slot) {
        return {0, nullptr, notASlot(arguments[1])};
    }
    return applySlotTarget(table, *slot);
}

} // namespace gorvane
