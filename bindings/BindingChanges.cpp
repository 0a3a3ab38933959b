/*
 * Checks and edits a binding table that the caller owns, and describes what should follow as data:
 * the functions here do no saving, logging or applying themselves, they only fill a ChangeOutcome.
 * bindWornCode turns away unusable input and hands the rest to bindCode, which tests the code
 * before it touches the table. saveEditedCode writes to the table without that test. Indexing the
 * map creates the slot, so every refusal has to come before it.
 */
#include "bindings/BindingChanges.h"

#include <utility>

#include "bindings/CodeSafety.h"
#include "bindings/SlotText.h"

namespace gorvane {

ChangeOutcome bindCode(BindingTable& table, std::int32_t slot, const std::string& code) {
    ChangeOutcome outcome;
    if (const char* reason = unstorableCodeReason(code)) {
        outcome.always.push_back(std::string("Binding not stored: ") + reason);
        return outcome;
    }
    // A new slot starts as an empty string here, which is how the answer knows to leave out
    // "replacing". The answer must be built before the assignment, while `bound` still holds the
    // old code.
    std::string& bound = table[slot];
    outcome.answer = "Bound " + slotName(slot) + " to " + code + (bound.empty() ? "" : ", replacing " + bound);
    bound = code;
    outcome.changed = true;
    outcome.playerChanged = slot;
    if (const char* reason = unsendableCodeReason(code)) {
        outcome.always.push_back(std::string(kNeverAppliedLead) + reason);
    }
    return outcome;
}

std::string bindCurrentSameCodeLine(std::int32_t slot) {
    const std::string preset = "Preset " + std::to_string(presetNumber(slot));
    return "Nothing bound: " + slotName(slot) + " already holds the code worn now. To bind a new look to it, equip " +
           preset + " first, then change the look in Item Mod, then bind again.";
}

ChangeOutcome bindWornCode(BindingTable& table, std::optional<std::int32_t> slot,
                           const std::optional<std::string>& wornCode) {
    if (!slot) {
        return {false, {}, {kBindCurrentNothingEquipped}, std::nullopt, std::nullopt};
    }
    if (!wornCode) {
        return {false, {}, {kBindCurrentNoItemMod}, std::nullopt, std::nullopt};
    }
    if (wornCode->empty()) {
        return {false, {}, {kBindCurrentNoCode}, std::nullopt, std::nullopt};
    }
    const std::string* bound = boundCode(table, *slot);
    // Without this return, bindCode would report a change and a player's choice although the table
    // stays the same.
    if (bound && *bound == *wornCode) {
        return {false, {}, {bindCurrentSameCodeLine(*slot)}, std::nullopt, std::nullopt};
    }
    return bindCode(table, *slot, *wornCode);
}

ChangeOutcome saveEditedCode(BindingTable& table, std::int32_t slot, const std::string& code) {
    // A slot without a binding gets an empty string first, so any non-empty code counts as edited.
    std::string& bound = table[slot];
    // Saved as it stood, the code is no word of the player's over the file's.
    const bool edited = bound != code;
    bound = code;
    return {true, {}, {}, std::nullopt, edited ? std::optional<std::int32_t>(slot) : std::nullopt};
}

ChangeOutcome unbindSlot(BindingTable& table, std::int32_t slot) {
    ChangeOutcome outcome;
    // Erasing by key returns 0 or 1, so a slot without a binding leaves `changed` false.
    outcome.changed = table.erase(slot) > 0;
    if (outcome.changed) {
        outcome.playerChanged = slot;
    }
    outcome.answer =
        outcome.changed ? "Unbound " + slotName(slot) : "Nothing to unbind: " + slotName(slot) + " has no binding";
    return outcome;
}

ChangeOutcome applySlot(const BindingTable& table, std::int32_t slot) {
    ChangeOutcome outcome;
    if (boundCode(table, slot)) {
        outcome.apply = slot;
    } else {
        outcome.answer = "Nothing applied: " + slotName(slot) + " has no binding";
    }
    return outcome;
}

} // namespace gorvane
