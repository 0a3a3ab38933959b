// The reference model the soak holds the product to: a plain copy of everything
// Gorvane keeps (table, equipped and editing slot, switch, form buffers), what its
// binding file holds, which list headers Dear ImGui remembers open, and what each
// kind of operation must do to all of that.
//
// It calls none of the product's functions, and each rule is written from the
// required behaviour in a form of its own, so that a fault in the product cannot
// hide in the model too: a code is sent only if it holds none of a set of bytes
// (';', '"', 0x00-0x1F, 0x7F), named by the first it holds; a code is stored only if
// it holds no CR, LF or NUL and the file would give it back; the file's bytes are
// streamed line by line; a preset number is the slot's decimal text counted up by
// one, digit by digit, with no integer that could overflow; the number field's range
// is std::clamp's.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bindings/BindingTable.h"

struct SoakModel {
    gorvane::BindingTable bindings;
    std::optional<gorvane::BindingTable> savedBindings; // the table at the last save; none until a file is written
    std::optional<std::int32_t> equippedSlot;           // none until an equip while switching is on
    std::optional<std::int32_t> editingSlot;            // none: no binding in edit mode
    bool enabled = true;                                // gv_enabled follows it, so one flag stands for both
    int newPresetNumber = 1;
    std::string newCode;  // the new-binding form's code field
    std::string editCode; // the edit field's text
    // Open list headers by slot and by whether the label carries " (Equipped)".
    // Dear ImGui keeps them in the host's context, so they outlive bindings and reloads.
    std::set<std::pair<std::int32_t, bool>> openHeaders;
};

// What one step must produce outside the plug-in's fields.
struct StepExpectation {
    std::vector<std::string> console; // every line the console printed, in order
    std::vector<std::string> game;    // every command the game side received, in order
    bool fileWritten = false;
};

// The table a fresh plug-in reads back from a file saved from `saved`: leading
// blanks of a code are lost, and a code left empty drops its line.
gorvane::BindingTable reloadedBindings(const gorvane::BindingTable& saved);

// The bytes of the binding file saved from `bindings`.
std::string fileBytes(const gorvane::BindingTable& bindings);

// What gv_list prints for the table.
std::vector<std::string> listLines(const gorvane::BindingTable& bindings);

// The preset number the panel shows for a slot (slot + 1), as decimal text.
std::string presetNumberText(std::int32_t slot);
// The list header of a binding, counted from 1 as the panel counts presets.
std::string headerLabel(std::int32_t slot, bool equipped);
bool headerOpen(const SoakModel& model, std::int32_t slot);
void toggleHeader(SoakModel& model, std::int32_t slot);

// Console commands and game events.
void expectBind(SoakModel& model, std::int32_t slot, const std::string& code, StepExpectation& step);
void expectUnbind(SoakModel& model, std::int32_t slot, StepExpectation& step);
void expectApplySlot(const SoakModel& model, std::int32_t slot, StepExpectation& step);
void expectEnabledSet(SoakModel& model, bool value);
void expectEquip(SoakModel& model, std::int32_t slot, StepExpectation& step);

// The settings panel.
void expectAddPressed(SoakModel& model, StepExpectation& step);
void expectEditPressed(SoakModel& model, std::int32_t slot);
void expectSavePressed(SoakModel& model, StepExpectation& step);
void expectRemovePressed(SoakModel& model, std::int32_t slot, StepExpectation& step);
void expectCheckboxClicked(SoakModel& model);
int clampedPresetNumber(long long typed);

// Unloading and loading the library: a new plugin object reads the file back.
void expectReload(SoakModel& model, bool libraryWasUnloaded, StepExpectation& step);
