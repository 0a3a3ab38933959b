// The console commands gv_bind, gv_unbind, gv_list, gv_apply, gv_apply_1..10 and
// gv_bind_current:
// their names and descriptions, and what each does to the binding table. Every
// number they take or print is a slot, used as typed. The plug-in registers them,
// saves when a command changed the table and applies the codes they name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bindings/BindingTable.h"

namespace gorvane {

using CommandArguments = std::vector<std::string>; // the command's name first

struct CommandText {
    const char* name;
    const char* description;
};

inline constexpr CommandText kBindCommand = {"gv_bind", "Bind a BakkesMod preset code to an RL preset slot"};
inline constexpr CommandText kUnbindCommand = {"gv_unbind", "Unbind an RL preset slot"};
inline constexpr CommandText kListCommand = {"gv_list", "List all bindings"};
inline constexpr CommandText kApplyCommand = {"gv_apply", "Apply BakkesMod preset for a specific slot"};
inline constexpr CommandText kBindCurrentCommand = {
    "gv_bind_current", "Bind the Item Mod code worn now to a preset slot (default: the equipped one)"};
// Item Mod's console variable holding the code the player wears now.
inline constexpr const char* kItemModCodeVariable = "cl_itemmod_code";
// Why gv_bind_current or the page's "Bind current look" bound nothing.
inline constexpr const char* kBindCurrentNothingEquipped =
    "Nothing bound: no preset is equipped yet; name a slot: gv_bind_current SLOT";
inline constexpr const char* kBindCurrentNoItemMod =
    "Nothing bound: Item Mod's code (cl_itemmod_code) is not there; is Item Mod loaded?";
inline constexpr const char* kBindCurrentNoCode = "Nothing bound: Item Mod wears no code now";
// gv_apply_1 to gv_apply_10, each for its own slot N.
inline constexpr std::int32_t kNumberedApplyCount = 10;
std::string numberedApplyName(std::int32_t slot);        // "gv_apply_N"
std::string numberedApplyDescription(std::int32_t slot); // "Apply BakkesMod preset for slot N"

// What gv_bind did: the table changed, or the code was refused and `refusal` is
// the one line to log. The caller logs it, after it has let go of the table.
struct BindOutcome {
    bool changed = false;
    std::string refusal;
};

// Binds the code to the slot unless the file could not give it back: the one rule
// of gv_bind, gv_bind_current and the page's "Bind current look" button.
BindOutcome bindCode(BindingTable& table, std::int32_t slot, const std::string& code);

// gv_bind SLOT CODE. A code the file could not give back is refused.
BindOutcome bindCommand(BindingTable& table, const CommandArguments& arguments);

// gv_bind_current's optional SLOT: false when one is given but is no slot (the
// command then does nothing, as gv_bind does); else `given` holds it, or none.
bool bindCurrentSlotArgument(const CommandArguments& arguments, std::optional<std::int32_t>& given);

// Binds the code worn now (none: Item Mod's variable is not registered) to the
// slot (none: no slot given and no preset equipped). Each of those, and an empty
// code, is refused with its line; the rest follows bindCode.
BindOutcome bindWornCode(BindingTable& table, std::optional<std::int32_t> slot,
                         const std::optional<std::string>& wornCode);

// gv_unbind SLOT: true when a binding was removed.
bool unbindCommand(BindingTable& table, const CommandArguments& arguments);

// gv_list's log lines: one per binding in slot order, or "No bindings.".
std::vector<std::string> listCommand(const BindingTable& table);

// The code bound to the slot, or null when it has none.
const std::string* boundCode(const BindingTable& table, std::int32_t slot);

// gv_apply SLOT: the code to apply, or null when the slot is unreadable or unbound.
const std::string* applyCommandCode(const BindingTable& table, const CommandArguments& arguments);

} // namespace gorvane
