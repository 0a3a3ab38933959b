#include "bindings/ConsoleCommands.h"

#include <optional>

#include "bindings/BindingFile.h"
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

// Runs `run` on the slot a command names first, or answers why there is none: too
// few arguments, or a first one that is no slot.
template <typename Run>
ChangeOutcome withSlot(const CommandArguments& arguments, std::size_t needed, const char* command, const char* shape,
                       Run run) {
    ChangeOutcome outcome;
    if (arguments.size() < needed) {
        outcome.answer = usage(command, shape);
        return outcome;
    }
    const std::optional<std::int32_t> slot = parseSlot(arguments[1]);
    if (!slot) {
        outcome.answer = notASlot(arguments[1]);
        return outcome;
    }
    return run(*slot);
}

} // namespace

namespace {

// The console groups words by double quotes only: a code typed with blanks and no
// double quotes, or in single quotes, was cut at its first blank. The words typed
// after the slot, put in double quotes (single quotes around them taken off), are
// what the player most likely meant.
std::string doubleQuotesHint(std::int32_t slot, const CommandArguments& arguments) {
    std::string typed = arguments[2];
    for (std::size_t word = 3; word < arguments.size(); ++word) {
        typed += ' ' + arguments[word];
    }
    if (typed.size() >= 2 && typed.front() == '\'' && typed.back() == '\'') {
        typed = typed.substr(1, typed.size() - 2);
    }
    return std::string(". The console keeps blanks in a code only inside double quotes: ") + kBindCommand.name + " " +
           std::to_string(slot) + " \"" + typed + "\"";
}

} // namespace

ChangeOutcome bindCommand(BindingTable& table, const CommandArguments& arguments) {
    return withSlot(arguments, 3, kBindCommand.name, "SLOT CODE", [&](std::int32_t slot) {
        ChangeOutcome outcome = bindCode(table, slot, arguments[2]);
        if (outcome.changed && (arguments.size() > 3 || arguments[2].front() == '\'')) {
            outcome.answer += doubleQuotesHint(slot, arguments);
        }
        return outcome;
    });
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

ChangeOutcome unbindCommand(BindingTable& table, const CommandArguments& arguments) {
    return withSlot(arguments, 2, kUnbindCommand.name, "SLOT",
                    [&](std::int32_t slot) { return unbindSlot(table, slot); });
}

ChangeOutcome listCommand(const BindingTable& table) {
    ChangeOutcome outcome;
    if (table.empty()) {
        outcome.always.emplace_back("No bindings.");
        return outcome;
    }
    outcome.always.reserve(table.size());
    for (const auto& [slot, code] : table) {
        outcome.always.push_back("Slot " + std::to_string(slot) + " -> " + code);
    }
    return outcome;
}

ChangeOutcome applyCommand(const BindingTable& table, const CommandArguments& arguments) {
    return withSlot(arguments, 2, kApplyCommand.name, "SLOT",
                    [&](std::int32_t slot) { return applySlot(table, slot); });
}

} // namespace gorvane
