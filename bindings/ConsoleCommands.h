// The console commands gv_bind, gv_unbind, gv_list, gv_apply, gv_apply_1..10 and
// gv_bind_current: their names and descriptions, and what each does to the
// binding table; and the name of gv_reload, which the plug-in runs as a load of
// the binding file. Every
// number they take or print is a slot, used as typed. The plug-in registers them,
// saves when a command changed the table and applies the codes they name.
#pragma once

#include <cstdint>
#include <optional>
#include <cstddef>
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
inline constexpr CommandText kReloadCommand = {"gv_reload",
                                               "Load preset_bindings.cfg again, keeping the bindings made since"};
// gv_apply_1 to gv_apply_10, each for its own slot N.
inline constexpr std::int32_t kNumberedApplyCount = 10;
std::string numberedApplyName(std::int32_t slot);        // "gv_apply_N"
std::string numberedApplyDescription(std::int32_t slot); // "Apply BakkesMod preset for slot N"

// What a command has to say. The caller logs `answer` only at gv_verbose 1 and
// `always` whatever gv_verbose holds, in that order, after it has let go of the
// table; either may be empty.
struct CommandReply {
    std::string answer; // what the command did, or why it did nothing
    std::string always; // a refused code, or a code stored that will never be sent
};

// What gv_bind did: `changed` when the table changed.
struct BindOutcome {
    bool changed = false;
    CommandReply reply;
};

// Binds the code to the slot unless the file could not give it back: the one rule
// of gv_bind, gv_bind_current and the page's "Bind current look" button.
BindOutcome bindCode(BindingTable& table, std::int32_t slot, const std::string& code);

// gv_bind SLOT CODE. A code the file could not give back is refused; a code that
// can never be sent is stored, and said so.
BindOutcome bindCommand(BindingTable& table, const CommandArguments& arguments);

// gv_bind_current's optional SLOT. One given that is no slot makes the command do
// nothing, as gv_bind does, with `answer` saying why for gv_verbose 1.
struct BindCurrentSlot {
    bool valid = true;
    std::optional<std::int32_t> given; // none: the equipped preset's
    std::string answer;
};
BindCurrentSlot bindCurrentSlotArgument(const CommandArguments& arguments);

// gv_reload's answer for gv_verbose 1, after a load that could read the file.
std::string reloadAnswer(std::size_t bindings);

// Binds the code worn now (none: Item Mod's variable is not registered) to the
// slot (none: no slot given and no preset equipped). Each of those, and an empty
// code, is refused with its line; the rest follows bindCode.
BindOutcome bindWornCode(BindingTable& table, std::optional<std::int32_t> slot,
                         const std::optional<std::string>& wornCode);

// What gv_unbind did: `removed` when a binding went.
struct UnbindOutcome {
    bool removed = false;
    std::string answer; // for gv_verbose 1
};

// gv_unbind SLOT.
UnbindOutcome unbindCommand(BindingTable& table, const CommandArguments& arguments);

// gv_list's log lines: one per binding in slot order, or "No bindings.".
std::vector<std::string> listCommand(const BindingTable& table);

// The code bound to the slot, or null when it has none.
const std::string* boundCode(const BindingTable& table, std::int32_t slot);

// What an apply command asks for: the slot's code, or null with the answer that
// says why nothing is applied (for gv_verbose 1).
struct ApplyTarget {
    std::int32_t slot = 0;
    const std::string* code = nullptr;
    std::string answer;
};

// gv_apply SLOT.
ApplyTarget applyCommandTarget(const BindingTable& table, const CommandArguments& arguments);

// gv_apply_N and every other apply of a given slot.
ApplyTarget applySlotTarget(const BindingTable& table, std::int32_t slot);

// "slot 3 (Preset 4)": the console's number and the page's, so either reader finds it.
std::string slotName(std::int32_t slot);

} // namespace gorvane
