// The console commands gv_bind, gv_unbind, gv_list, gv_apply and gv_apply_1..10:
// their names and descriptions, and what each does to the binding table; and the
// name of gv_reload, which the plug-in runs as a load of the binding file. Every
// number they take or print is a slot, used as typed. The plug-in registers them,
// saves when a command changed the table and applies the codes they name.
#pragma once

#include <cstdint>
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

// gv_bind SLOT CODE. A code the file could not give back is refused; a code that
// can never be sent is stored, and said so.
BindOutcome bindCommand(BindingTable& table, const CommandArguments& arguments);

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
