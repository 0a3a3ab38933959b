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

// What gv_bind did: the table changed, or the code was refused and `refusal` is
// the one line to log. The caller logs it, after it has let go of the table.
struct BindOutcome {
    bool changed = false;
    std::string refusal;
};

// gv_bind SLOT CODE. A code the file could not give back is refused.
BindOutcome bindCommand(BindingTable& table, const CommandArguments& arguments);

// gv_unbind SLOT: true when a binding was removed.
bool unbindCommand(BindingTable& table, const CommandArguments& arguments);

// gv_list's log lines: one per binding in slot order, or "No bindings.".
std::vector<std::string> listCommand(const BindingTable& table);

// The code bound to the slot, or null when it has none.
const std::string* boundCode(const BindingTable& table, std::int32_t slot);

// gv_apply SLOT: the code to apply, or null when the slot is unreadable or unbound.
const std::string* applyCommandCode(const BindingTable& table, const CommandArguments& arguments);

} // namespace gorvane
