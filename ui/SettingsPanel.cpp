// The settings page, top to bottom:
//   [SECTION] Colours and shared widgets
//   [SECTION] Title, warnings, enable switch and the undo of a Remove
//   [SECTION] List of bindings (view form, edit form, removals after the walk)
//   [SECTION] Set-aside bindings and what the garage's reads told
//   [SECTION] New binding form
//   [SECTION] Status, help and about
// Item-mod codes reach text widgets only as "%s" arguments, as a text field's
// buffer, or whole through TextUnformatted, and every colour pushed is popped
// around the one widget it is for.
#include "ui/SettingsPanel.h"

#include <cinttypes>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bindings/BindingChanges.h"
#include "bindings/BindingFileIO.h"
#include "bindings/CodeSafety.h"
#include "GorvaneVersion.h"
#include "ui/PanelText.h"
#include "imgui.h"

namespace gorvane {

ThreadRole renderThread;

namespace {

//-----------------------------------------------------------------------------
// [SECTION] Colours and shared widgets
//-----------------------------------------------------------------------------

struct ButtonColours {
    ImVec4 normal;
    ImVec4 hovered;
};

struct HeaderColours {
    ImVec4 normal;
    ImVec4 hovered;
    ImVec4 active;
};

const ImVec4 kTitleColour(0.4f, 0.8f, 1.0f, 1.0f);
const ImVec4 kListHeadingColour(1.0f, 0.8f, 0.2f, 1.0f);
const ImVec4 kCodeColour(0.3f, 1.0f, 0.3f, 1.0f);
const ImVec4 kFormHeadingColour(0.2f, 1.0f, 0.4f, 1.0f);
const ImVec4 kWarningColour(1.0f, 0.3f, 0.3f, 1.0f);
// A garage preset's name, set apart from the header's number it stands beside.
const ImVec4 kPresetNameColour(1.0f, 0.85f, 0.55f, 1.0f);
const HeaderColours kEquippedHeader = {ImVec4(0.1f, 0.6f, 0.1f, 0.8f), ImVec4(0.1f, 0.7f, 0.1f, 0.9f),
                                       ImVec4(0.1f, 0.8f, 0.1f, 1.0f)};
const HeaderColours kOtherHeader = {ImVec4(0.1f, 0.4f, 0.7f, 0.6f), ImVec4(0.1f, 0.5f, 0.8f, 0.7f),
                                    ImVec4(0.1f, 0.6f, 0.9f, 0.8f)};
// "Save" and "Add Binding" are the same green.
const ButtonColours kGreenButton = {ImVec4(0.2f, 0.7f, 0.2f, 1.0f), ImVec4(0.3f, 0.8f, 0.3f, 1.0f)};
const ButtonColours kEditButton = {ImVec4(0.3f, 0.5f, 0.8f, 1.0f), ImVec4(0.4f, 0.6f, 0.9f, 1.0f)};
const ButtonColours kRemoveButton = {ImVec4(0.8f, 0.2f, 0.2f, 1.0f), ImVec4(1.0f, 0.3f, 0.3f, 1.0f)};

// The number field's value from frame to frame; 1 whenever the library is loaded.
int newPresetNumber GUARDED_BY(renderThread) = 1;
// The equipped slot the list was last drawn for: a change brings its header into view.
std::optional<std::int32_t> equippedSlotDrawn GUARDED_BY(renderThread);
// Dear ImGui's number of the frame the page was last drawn in: a gap means the page
// was closed in between, and an opened page asks for the garage's names once.
int frameDrawn GUARDED_BY(renderThread) = -1;

// A button tinted with its own colours; the pressed colour stays the style's, and
// both pushed colours are popped before the caller acts on the press.
bool buttonWithColours(const char* label, const ButtonColours& colours, const ImVec2& size = ImVec2(0, 0)) {
    ImGui::PushStyleColor(ImGuiCol_Button, colours.normal);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, colours.hovered);
    const bool pressed = ImGui::Button(label, size);
    ImGui::PopStyleColor(2);
    return pressed;
}

// Dear ImGui asks for the string's new length whenever the field's text changes,
// before it writes the text and its NUL into the string's own storage.
int resizeCodeText(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        text->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = text->data();
        data->BufSize = data->BufTextLen + 1;
    }
    return 0;
}

// A code field that takes a code of any length: its buffer is the string, NUL
// included, and grows or shrinks with the text.
void codeField(const char* label, std::string& text) {
    ImGui::InputText(label, text.data(), text.size() + 1, ImGuiInputTextFlags_CallbackResize, resizeCodeText, &text);
}

// One wrapped line in a colour: the warning colour for what went wrong, the
// disabled colour for hints.
void wrappedLine(const ImVec4& colour, const char* format, ...) IM_FMTARGS(2);
void wrappedLine(const ImVec4& colour, const char* format, ...) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    va_list arguments;
    va_start(arguments, format);
    ImGui::TextWrappedV(format, arguments);
    va_end(arguments);
    ImGui::PopStyleColor();
}

// Texts without arguments are drawn as they stand: Text, TextColored and
// TextDisabled first run every text through Dear ImGui's formatter, which is a
// large share of a frame's work for the page's fixed lines.
void plainLine(const char* text) {
    ImGui::TextUnformatted(text);
}

void plainLine(const ImVec4& colour, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
}

const ImVec4& hintColour() {
    return ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled);
}

// The name the garage gives the preset at `slot`, if its list was read and holds it.
const std::string* garageName(const GarageMemory& garage, std::int32_t slot) {
    if (!garage.list || slot < 0 || static_cast<std::size_t>(slot) >= garage.list->size()) {
        return nullptr;
    }
    return &(*garage.list)[static_cast<std::size_t>(slot)];
}

// Said wherever a code is bound that the send would hold back.
void neverAppliedLine(const char* reason) {
    wrappedLine(kWarningColour, "%s%s", kNeverAppliedLead, reason);
}

// A press's outcome for the plug-in to finish: the page shows what a press did
// itself, so the console's words are left out.
ChangeOutcome pressOutcome(ChangeOutcome outcome) {
    outcome.answer.clear();
    outcome.always.clear();
    return outcome;
}

void drawSeparatorWithSpacing() {
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
}

//-----------------------------------------------------------------------------
// [SECTION] Title, warnings, enable switch and the undo of a Remove
//-----------------------------------------------------------------------------

// Under the title, where a player who never opens the console looks first: what
// went wrong with the binding file, where it is and the way out; and where the
// lines of the file that were not loaded are, or that nothing is saved until they
// are kept.
void drawFileWarnings(const SettingsPanelView& view, SettingsPanelRequests& requests) {
    if (!view.unreadLinesNote.empty()) {
        wrappedLine(kWarningColour, "%s", view.unreadLinesNote.c_str());
    }
    if (view.bindingFileUnread) {
        wrappedLine(kWarningColour, "%s", kBindingsNotSaved);
        ImGui::TextWrapped("File: %s. Make it readable, or close the program that has it open, then press "
                           "\"Load again\" or type gv_reload.",
                           view.bindingFilePath.c_str());
        if (ImGui::Button("Load again")) {
            requests.reloadBindings = true;
        }
    }
    if (!view.saveFailure.empty()) {
        wrappedLine(kWarningColour, "%s", view.saveFailure.c_str());
        ImGui::TextWrapped("Until a save succeeds, your changes last only until Gorvane is unloaded. Make sure the "
                           "folder exists, may be written and has room: the next change saves every binding again.");
    }
}

// Right above the list: what the last "Remove" took, and the way back, until
// another change of the table ends the offer. It stands in the place of the
// list's subtitle, a line of the same height (the small button has no frame
// padding), so nothing on the page moves as the offer comes and goes: a click
// aimed at the list or the form below lands where it was aimed.
bool drawUndoOffer(SettingsPanelEdits& edits, const SettingsPanelView& view, SettingsPanelRequests& requests) {
    if (!view.undoOffer) {
        return false;
    }
    const RemovedBinding& removed = *view.undoOffer;
    ImGui::Text("Removed Preset %" PRId64 ": %s", presetNumber(removed.slot), shownCode(removed.code).text);
    ImGui::SameLine();
    if (ImGui::SmallButton("Undo")) {
        // Stored as Remove found it, bytes from the file and all, as the edit form's
        // Save stores a code: the player's change, saved like any other.
        requests.change = pressOutcome(saveEditedCode(edits.bindings, removed.slot, removed.code));
    }
    return true;
}

// What the last reads of the garage moved or set aside, said where the player
// looks, until dismissed.
void drawGarageNotes(SettingsPanelEdits& edits) {
    if (edits.garageNotes.empty()) {
        return;
    }
    for (const std::string& note : edits.garageNotes) {
        ImGui::TextWrapped("%s", note.c_str());
    }
    if (ImGui::SmallButton("Dismiss")) {
        edits.garageNotes.clear();
    }
}

void drawTitleAndSwitch(SettingsPanelEdits& edits, const SettingsPanelView& view, SettingsPanelRequests& requests) {
    plainLine(kTitleColour, "Gorvane");
    plainLine("Bind BakkesMod item codes to garage presets");
    drawFileWarnings(view, requests);
    ImGui::Separator();
    ImGui::Spacing();
    // The click has already flipped `enabled`; the plug-in passes it on to gv_enabled.
    if (ImGui::Checkbox("Enable automatic preset switching", &edits.enabled)) {
        requests.enabledClicked = true;
    }
    // As above, for gv_verbose.
    if (ImGui::Checkbox("Answer every console command (gv_verbose)", &edits.verbose)) {
        requests.verboseClicked = true;
    }
    if (ImGui::Checkbox("Bindings follow their garage presets (gv_follow_presets)", &edits.followPresets)) {
        requests.followClicked = true;
    }
    drawSeparatorWithSpacing();
    plainLine(kListHeadingColour, "Your Bindings");
    if (!drawUndoOffer(edits, view, requests)) {
        plainLine("Manage your preset bindings below");
    }
    drawGarageNotes(edits);
    ImGui::Spacing();
}

//-----------------------------------------------------------------------------
// [SECTION] List of bindings
//-----------------------------------------------------------------------------

void drawEditForm(SettingsPanelEdits& edits, std::int32_t slot, const std::string& code,
                  SettingsPanelRequests& requests) {
    plainLine("Edit BakkesMod Code:");
    ImGui::SetNextItemWidth(-100);
    codeField("##editcode", edits.editCodeBuffer);
    ImGui::Spacing();
    if (buttonWithColours("Save", kGreenButton)) {
        // An emptied field means "keep the code": only edit mode ends. White space
        // alone counts as empty, since it would not load back from the file. A field
        // the player left as it was keeps the code's own bytes, even those the field
        // could only show as U+FFFD.
        if (!isBlankCode(edits.editCodeBuffer)) {
            const bool edited = edits.editCodeBuffer != editFieldText(code, IM_UNICODE_CODEPOINT_MAX);
            requests.change = pressOutcome(saveEditedCode(edits.bindings, slot, edited ? edits.editCodeBuffer : code));
        }
        edits.editingSlot.reset();
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) {
        edits.editingSlot.reset();
    }
}

void drawViewForm(SettingsPanelEdits& edits, std::int32_t slot, const std::string& code,
                  std::vector<std::int32_t>& removals) {
    plainLine("BakkesMod Code:");
    ImGui::SameLine();
    ImGui::TextColored(kCodeColour, "%s", shownCode(code).text);
    if (ImGui::IsItemHovered()) {
        // A long code would run off the screen on one line: it wraps at the list's
        // width. Unformatted, as no format buffer cuts it.
        const float wrapWidth = ImGui::GetWindowWidth();
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(wrapWidth);
        ImGui::TextUnformatted(code.data(), code.data() + code.size());
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
    // The number the console commands take, which the header's preset number is not.
    wrappedLine(hintColour(), "Console slot: %d", static_cast<int>(slot));
    if (const char* reason = unsendableCodeReason(code)) {
        neverAppliedLine(reason);
    }
    ImGui::Spacing();
    if (buttonWithColours("Edit", kEditButton)) {
        edits.editingSlot = slot;
        edits.editCodeBuffer = editFieldText(code, IM_UNICODE_CODEPOINT_MAX);
    }
    ImGui::SameLine();
    if (buttonWithColours("Remove", kRemoveButton)) {
        removals.push_back(slot);
        if (edits.editingSlot == slot) {
            edits.editingSlot.reset();
        }
    }
}

// The preset's garage name on its header's line, after the label: drawn as text,
// never as part of the label, so no name can change the header's identity (its
// open state survives a rename) or cut its label short with "##". A click on the
// name still reaches the header beneath it.
void drawNameBesideHeader(const GarageMemory& garage, std::int32_t slot) {
    if (const std::string* name = garageName(garage, slot)) {
        // Right after the header's own text, on its line and its baseline.
        ImGui::SameLine();
        plainLine(kPresetNameColour, shownName(*name).text);
    }
}

void drawBinding(SettingsPanelEdits& edits, const SettingsPanelView& view, bool equipChanged, std::int32_t slot,
                 const std::string& code, std::vector<std::int32_t>& removals, SettingsPanelRequests& requests) {
    // Every binding repeats the same labels; the slot keeps their identities apart.
    ImGui::PushID(slot);
    const bool equipped = slot == view.equippedSlot;
    const HeaderColours& colours = equipped ? kEquippedHeader : kOtherHeader;
    ImGui::PushStyleColor(ImGuiCol_Header, colours.normal);
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, colours.hovered);
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, colours.active);
    const bool open = ImGui::CollapsingHeader(headerLabel(slot, equipped).text);
    ImGui::PopStyleColor(3);
    drawNameBesideHeader(edits.garage, slot);
    // Once per equip, so the list stays where the player scrolls it afterwards;
    // the scroll takes effect on the next frame.
    if (equipped && equipChanged) {
        ImGui::SetScrollHereY(0.5f);
    }
    if (open) {
        ImGui::Indent();
        if (slot == edits.editingSlot) {
            drawEditForm(edits, slot, code, requests);
        } else {
            drawViewForm(edits, slot, code, removals);
        }
        ImGui::Unindent();
        ImGui::Spacing();
    }
    ImGui::PopID();
}

void drawBindingsList(SettingsPanelEdits& edits, const SettingsPanelView& view, SettingsPanelRequests& requests)
    REQUIRES(renderThread) {
    // With dozens of bindings the equipped one is easily out of sight in the list.
    const bool equipChanged = view.equippedSlot != equippedSlotDrawn;
    equippedSlotDrawn = view.equippedSlot;
    if (edits.bindings.empty()) {
        plainLine(hintColour(), "No bindings yet. Add one below!");
        return;
    }
    ImGui::BeginChild("BindingsList", ImVec2(0, 200), true);
    // Erasing while walking the table would pull entries from under the walk, so
    // removals wait until it is done. Empty, the list costs no allocation.
    std::vector<std::int32_t> removals;
    for (const auto& [slot, code] : edits.bindings) {
        drawBinding(edits, view, equipChanged, slot, code, removals, requests);
    }
    // One press a frame: at most one removal.
    for (const std::int32_t slot : removals) {
        requests.removed = RemovedBinding{slot, edits.bindings.at(slot)};
        requests.change = pressOutcome(unbindSlot(edits.bindings, slot));
    }
    ImGui::EndChild();
}

//-----------------------------------------------------------------------------
// [SECTION] Set-aside bindings and what the garage's reads told
//-----------------------------------------------------------------------------

void drawAsideReason(const AsideBinding& aside) {
    switch (aside.reason) {
    case AsideReason::Gone:
        wrappedLine(kWarningColour, "Its preset is no longer in the garage.");
        return;
    case AsideReason::SameName:
        wrappedLine(kWarningColour, "Held: two presets are named %s.", shownName(aside.name).text);
        return;
    case AsideReason::Unexplained:
        wrappedLine(kWarningColour, "Held: Gorvane cannot tell where its preset went.");
        return;
    case AsideReason::Collision:
        wrappedLine(kWarningColour, "Held: two bindings would be on one preset.");
        return;
    }
}

// Bindings whose preset is gone or could not be followed: never applied, kept
// until the player binds each to a preset (the Add form's number) or removes it.
void drawSetAside(SettingsPanelEdits& edits, SettingsPanelRequests& requests) REQUIRES(renderThread) {
    std::vector<AsideBinding>& aside = edits.garage.aside;
    if (aside.empty()) {
        return;
    }
    ImGui::Spacing();
    ImGui::TextColored(kListHeadingColour, "Set aside (%d)", static_cast<int>(aside.size()));
    const std::int32_t target = newPresetNumber - 1;
    // One press a frame: the entry it was for goes after the walk.
    std::optional<std::size_t> resolved;
    for (std::size_t at = 0; at < aside.size(); ++at) {
        const AsideBinding& entry = aside[at];
        ImGui::PushID(static_cast<int>(entry.id));
        ImGui::Text("%s (was Preset %" PRId64 ")", shownName(entry.name).text, presetNumber(entry.slot));
        ImGui::Indent();
        drawAsideReason(entry);
        plainLine("BakkesMod Code:");
        ImGui::SameLine();
        ImGui::TextColored(kCodeColour, "%s", shownCode(entry.code).text);
        char label[48];
        std::snprintf(label, sizeof label, "Bind to Preset %d", newPresetNumber);
        if (buttonWithColours(label, kGreenButton)) {
            // The binding learns its preset's name from the read every bind asks for.
            requests.change = pressOutcome(bindCode(edits.bindings, target, entry.code));
            resolved = at;
        }
        ImGui::SameLine();
        if (buttonWithColours("Remove", kRemoveButton)) {
            resolved = at;
        }
        if (edits.bindings.count(target) != 0) {
            wrappedLine(hintColour(), "Preset %d already has a code: '%s' will replace it.", newPresetNumber, label);
        }
        ImGui::Unindent();
        ImGui::PopID();
    }
    if (resolved) {
        aside.erase(aside.begin() + static_cast<std::ptrdiff_t>(*resolved));
        requests.asideChanged = true;
    }
}

//-----------------------------------------------------------------------------
// [SECTION] New binding form
//-----------------------------------------------------------------------------

void addBinding(SettingsPanelEdits& edits, SettingsPanelRequests& requests) REQUIRES(renderThread) {
    // White space alone would not load back from the file: it adds nothing, as an
    // empty field does.
    if (isBlankCode(edits.newCodeBuffer)) {
        edits.addFeedback = {true, std::nullopt};
        return;
    }
    requests.change = pressOutcome(bindCode(edits.bindings, newPresetNumber - 1, edits.newCodeBuffer));
    edits.addFeedback = {false, newPresetNumber - 1};
    // The field shows empty and keeps its storage; the preset number stays.
    edits.newCodeBuffer.clear();
}

// What the last press did, while it still holds: the request for a code until the
// field holds one, the never-applied line while the added slot keeps such a code.
void drawAddFeedback(const SettingsPanelEdits& edits) {
    const AddFeedback& feedback = edits.addFeedback;
    if (feedback.askedForCode && isBlankCode(edits.newCodeBuffer)) {
        wrappedLine(kWarningColour, "Nothing added: enter a BakkesMod code, then click 'Add Binding'.");
    }
    if (feedback.addedSlot) {
        const auto added = edits.bindings.find(*feedback.addedSlot);
        if (added != edits.bindings.end()) {
            if (const char* reason = unsendableCodeReason(added->second)) {
                neverAppliedLine(reason);
            }
        }
    }
}

void drawNewBindingForm(SettingsPanelEdits& edits, SettingsPanelRequests& requests) REQUIRES(renderThread) {
    plainLine(kFormHeadingColour, "Add New Binding");
    ImGui::Spacing();
    plainLine("Preset Number (1-50):");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(100);
    ImGui::InputInt("##newslot", &newPresetNumber, 1, 100);
    // Clamped before anything reads it, so the add below always sees 1 to 50.
    newPresetNumber = clampPresetNumber(newPresetNumber);
    // The garage's name for that number, once the garage was read.
    if (edits.garage.list) {
        ImGui::SameLine();
        const std::string* name = garageName(edits.garage, newPresetNumber - 1);
        if (name != nullptr) {
            plainLine(kPresetNameColour, shownName(*name).text);
        } else {
            plainLine(hintColour(), "(not in the garage)");
        }
    }
    plainLine("BakkesMod Code:");
    ImGui::SetNextItemWidth(400);
    codeField("##newcode", edits.newCodeBuffer);
    // Only a code in the field would replace the chosen preset's: an empty field adds nothing.
    if (!isBlankCode(edits.newCodeBuffer) && edits.bindings.count(newPresetNumber - 1) != 0) {
        wrappedLine(hintColour(), "Preset %d already has a code: 'Add Binding' will replace it.", newPresetNumber);
    }
    ImGui::Spacing();
    if (buttonWithColours("Add Binding", kGreenButton, ImVec2(150, 0))) {
        addBinding(edits, requests);
    }
    drawAddFeedback(edits);
}

//-----------------------------------------------------------------------------
// [SECTION] Status, help and about
//-----------------------------------------------------------------------------

// The button for the equipped preset. Under it, what its last press did for this
// preset; before one, whether a press would replace the preset's code (the code
// worn now only the host can tell, so the press itself says when it is the same).
void drawBindCurrentLook(std::int32_t equipped, const BindCurrentFeedback& feedback, const SettingsPanelEdits& edits,
                         SettingsPanelRequests& requests) {
    const std::int64_t preset = presetNumber(equipped);
    const bool pressed = feedback.slot == equipped;
    if (!pressed && edits.bindings.count(equipped) != 0) {
        wrappedLine(hintColour(),
                    "Preset %" PRId64
                    " already has a code: 'Bind current look' will replace it with the look worn now.",
                    preset);
    }
    char label[64];
    std::snprintf(label, sizeof label, "Bind current look to Preset %" PRId64, preset);
    if (ImGui::Button(label)) {
        requests.bindCurrentSlot = equipped;
    }
    if (pressed) {
        if (!feedback.done.empty()) {
            ImGui::TextWrapped("%s", feedback.done.c_str());
        }
        for (const std::string& line : feedback.warnings) {
            wrappedLine(kWarningColour, "%s", line.c_str());
        }
    }
}

void drawStatus(const SettingsPanelView& view, const SettingsPanelEdits& edits, SettingsPanelRequests& requests) {
    ImGui::Text("Total bindings: %d", static_cast<int>(edits.bindings.size()));
    // A backup copied back, or the file edited by hand, is taken at any time.
    ImGui::SameLine();
    if (ImGui::Button("Load the file again")) {
        requests.reloadBindings = true;
    }
    // Shown for the game's own preset indexes, 0 and up; a binding of a slot below 0
    // is still marked equipped in its header.
    if (view.equippedSlot && *view.equippedSlot >= 0) {
        ImGui::Text("Currently equipped: Preset %" PRId64, presetNumber(*view.equippedSlot));
    }
    // What the last apply did: the look the player wears came from it.
    if (view.lastApplied) {
        const std::int64_t preset = presetNumber(view.lastApplied->slot);
        if (view.lastApplied->heldBackReason) {
            wrappedLine(kWarningColour, "Preset %" PRId64 "'s code was not applied: %s", preset,
                        view.lastApplied->heldBackReason);
        } else {
            ImGui::TextWrapped("Last applied: Preset %" PRId64, preset);
        }
    }
    if (!edits.enabled) {
        wrappedLine(hintColour(), "Switching is off: equipping a preset applies nothing.");
    }
    if (!edits.followPresets) {
        wrappedLine(hintColour(), "Following is off: bindings stay on their preset numbers.");
    }
    // Binds what Item Mod wears now without copying its code by hand.
    if (view.equippedSlot && *view.equippedSlot >= 0) {
        drawBindCurrentLook(*view.equippedSlot, view.bindCurrentFeedback, edits, requests);
    }
}

void drawHelp(const SettingsPanelView& view) {
    if (ImGui::CollapsingHeader("Help")) {
        ImGui::Indent();
        ImGui::TextWrapped("How to use:\n"
                           "1. Create a custom preset in BakkesMod's Item Mod menu\n"
                           "2. Copy the preset code\n"
                           "3. Enter the preset number (1-50) matching your garage preset\n"
                           "4. Paste the code and click 'Add Binding'\n"
                           "5. When you switch to that garage preset, the Item Mod will auto-apply!\n"
                           "\n");
        // What the steps leave unsaid, each on its own wrapped line.
        ImGui::TextWrapped("The console counts presets from 0: Preset 1 is slot 0, so gv_bind 0 CODE binds Preset 1.");
        ImGui::TextWrapped("'Add Binding' on a preset that has a code replaces that code.");
        ImGui::TextWrapped("Equipping a preset without a binding leaves the current Item Mod look as it is.");
        ImGui::TextWrapped("Your bindings are kept in the file %s", view.bindingFilePath.c_str());
        ImGui::TextWrapped("When you delete, add, move or rename garage presets, bindings follow them; the presets' "
                           "names are kept in the file %s",
                           view.garage.namesFilePath.c_str());
        ImGui::Unindent();
    }
}

} // namespace

SettingsPanelRequests drawSettingsPanel(SettingsPanelEdits& edits, const SettingsPanelView& view) {
    SettingsPanelRequests requests;
    const int frame = ImGui::GetFrameCount();
    requests.readGarage = frame != frameDrawn + 1;
    frameDrawn = frame;
    drawTitleAndSwitch(edits, view, requests);
    drawBindingsList(edits, view, requests);
    drawSetAside(edits, requests);
    drawSeparatorWithSpacing();
    drawNewBindingForm(edits, requests);
    drawSeparatorWithSpacing();
    drawStatus(view, edits, requests);
    drawSeparatorWithSpacing();
    drawHelp(view);
    ImGui::Spacing();
    plainLine(hintColour(), GORVANE_ABOUT_TEXT);
    return requests;
}

} // namespace gorvane
