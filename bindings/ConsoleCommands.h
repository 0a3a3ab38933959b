// The console commands gv_bind, gv_unbind, gv_list, gv_apply, gv_apply_1..10 and
// gv_bind_current: their names and descriptions, and how each reads its arguments
// into a change of bindings/BindingChanges.h; and the names of gv_reload, which the
// plug-in runs as a load of the binding file, and gv_report. Every number they take or print is a
// slot, used as typed.
#pragma once

#include <cstdint>
#include <optional>
#include <cstddef>
#include <string>
#include <vector>

#include "bindings/BindingChanges.h"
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
inline constexpr CommandText kReloadCommand = {"gv_reload",
                                               "Load preset_bindings.cfg again, keeping the bindings made since"};
inline constexpr CommandText kReportCommand = {"gv_report", "Print a report to paste into a bug report"};
// Item Mod's console variable that switches its look on.
inline constexpr const char* kItemModEnabledVariable = "cl_itemmod_enabled";
// gv_apply_1 to gv_apply_10, each for its own slot N.
inline constexpr std::int32_t kNumberedApplyCount = 10;
std::string numberedApplyName(std::int32_t slot);        // "gv_apply_N"
std::string numberedApplyDescription(std::int32_t slot); // "Apply BakkesMod preset for slot N"

// gv_bind SLOT CODE, by bindCode's rule. A code the console cut at a blank (words
// typed after it, or one opening with a single quote) is bound as cut, and the
// answer adds how double quotes keep blanks.
ChangeOutcome bindCommand(BindingTable& table, const CommandArguments& arguments);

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

// gv_unbind SLOT.
ChangeOutcome unbindCommand(BindingTable& table, const CommandArguments& arguments);

// gv_list: one line per binding in slot order, or "No bindings.", always said.
ChangeOutcome listCommand(const BindingTable& table);

// gv_apply SLOT.
ChangeOutcome applyCommand(const BindingTable& table, const CommandArguments& arguments);

} // namespace gorvane
