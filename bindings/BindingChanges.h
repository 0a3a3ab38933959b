// Every change of the binding table, from the console, the settings page or a
// load, and every apply a command asks for, as free functions over the table that
// return one outcome: whether the table changed, what to say and what to apply.
// The plug-in runs each under its lock and does what the outcome asks once it has
// let go.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bindings/BindingTable.h"

namespace gorvane {

// What a change of the table, or a command that only reads it, did.
struct ChangeOutcome {
    bool changed = false; // the table no longer matches the file: save it
    // What was done, or why nothing was, said only at gv_verbose 1.
    std::string answer;
    // Said whatever gv_verbose holds, after the answer: a refused code, a code
    // stored that will never be sent, a list.
    std::vector<std::string> always;
    std::optional<std::int32_t> apply; // the slot whose code to apply now
    // The slot whose binding the player made, replaced or removed: the player's
    // word over the file's until a save has written it.
    std::optional<std::int32_t> playerChanged;
};

// Binds the code to the slot unless the file could not give it back: the one rule
// of gv_bind, gv_bind_current, "Bind current look" and the page's forms. A code
// that can never be sent is stored, and said so.
ChangeOutcome bindCode(BindingTable& table, std::int32_t slot, const std::string& code);

// Why gv_bind_current or the page's "Bind current look" bound nothing.
inline constexpr const char* kBindCurrentNothingEquipped =
    "Nothing bound: no preset is equipped yet; name a slot: gv_bind_current SLOT";
inline constexpr const char* kBindCurrentNoItemMod =
    "Nothing bound: Item Mod's code (cl_itemmod_code) is not there; is Item Mod loaded?";
inline constexpr const char* kBindCurrentNoCode = "Nothing bound: Item Mod wears no code now";
// The slot's code is the one worn now: equipping a bound preset puts its code on
// over the look worn, so a new look is bound by equipping the preset first.
std::string bindCurrentSameCodeLine(std::int32_t slot);

// Binds the code worn now (none: Item Mod's variable is not registered) to the
// slot (none: no slot given and no preset equipped). Each of those, an empty code
// and the code the slot holds already, is refused with its line; the rest follows
// bindCode.
ChangeOutcome bindWornCode(BindingTable& table, std::optional<std::int32_t> slot,
                           const std::optional<std::string>& wornCode);

// The edit form's Save: the code the player saw in the field, and kept or changed
// there, replaces the slot's, bytes the field took from the file (a lone CR) and
// all; the table is saved even when the code stays the same.
ChangeOutcome saveEditedCode(BindingTable& table, std::int32_t slot, const std::string& code);

// Removes the slot's binding, if it has one.
ChangeOutcome unbindSlot(BindingTable& table, std::int32_t slot);

// Applies the slot's code, or says it has none.
ChangeOutcome applySlot(const BindingTable& table, std::int32_t slot);

} // namespace gorvane
