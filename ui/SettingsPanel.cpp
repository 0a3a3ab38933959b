// The settings page, top to bottom:
//   [SECTION] Colours and shared widgets
//   [SECTION] Title and enable switch
//   [SECTION] List of bindings (view form, edit form, removals after the walk)
//   [SECTION] New binding form
//   [SECTION] Status, help and about
// Item-mod codes reach text widgets only as "%s" arguments or as a text field's
// buffer, and every colour pushed is popped around the one widget it is for.
#include "ui/SettingsPanel.h"

#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "bindings/BindingFileIO.h"
#include "bindings/CodeSafety.h"
#include "GorvaneVersion.h"
#include "ui/PanelText.h"
#include "imgui.h"

namespace gorvane {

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
const HeaderColours kEquippedHeader = {ImVec4(0.1f, 0.6f, 0.1f, 0.8f), ImVec4(0.1f, 0.7f, 0.1f, 0.9f),
                                       ImVec4(0.1f, 0.8f, 0.1f, 1.0f)};
const HeaderColours kOtherHeader = {ImVec4(0.1f, 0.4f, 0.7f, 0.6f), ImVec4(0.1f, 0.5f, 0.8f, 0.7f),
                                    ImVec4(0.1f, 0.6f, 0.9f, 0.8f)};
// "Save" and "Add Binding" are the same green.
const ButtonColours kGreenButton = {ImVec4(0.2f, 0.7f, 0.2f, 1.0f), ImVec4(0.3f, 0.8f, 0.3f, 1.0f)};
const ButtonColours kEditButton = {ImVec4(0.3f, 0.5f, 0.8f, 1.0f), ImVec4(0.4f, 0.6f, 0.9f, 1.0f)};
const ButtonColours kRemoveButton = {ImVec4(0.8f, 0.2f, 0.2f, 1.0f), ImVec4(1.0f, 0.3f, 0.3f, 1.0f)};

// The number field's value from frame to frame; 1 whenever the library is loaded.
int newPresetNumber = 1;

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

void drawSeparatorWithSpacing() {
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
}

//-----------------------------------------------------------------------------
// [SECTION] Title and enable switch
//-----------------------------------------------------------------------------

void drawTitleAndSwitch(SettingsPanelEdits& edits, SettingsPanelRequests& requests) {
    ImGui::TextColored(kTitleColour, "Gorvane");
    ImGui::Text("Bind BakkesMod item codes to garage presets");
    ImGui::Separator();
    ImGui::Spacing();
    // The click has already flipped `enabled`; the plug-in passes it on to gv_enabled.
    if (ImGui::Checkbox("Enable automatic preset switching", &edits.enabled)) {
        requests.enabledClicked = true;
    }
    drawSeparatorWithSpacing();
    ImGui::TextColored(kListHeadingColour, "Your Bindings");
    ImGui::Text("Manage your preset bindings below");
    ImGui::Spacing();
}

//-----------------------------------------------------------------------------
// [SECTION] List of bindings
//-----------------------------------------------------------------------------

void drawEditForm(SettingsPanelEdits& edits, std::string& code, SettingsPanelRequests& requests) {
    ImGui::Text("Edit BakkesMod Code:");
    ImGui::SetNextItemWidth(-100);
    codeField("##editcode", edits.editCodeBuffer);
    ImGui::Spacing();
    if (buttonWithColours("Save", kGreenButton)) {
        // An emptied field means "keep the code": only edit mode ends. White space
        // alone counts as empty, since it would not load back from the file.
        if (!isBlankCode(edits.editCodeBuffer)) {
            // A field the player left as it was keeps the code's own bytes, even
            // those the field could only show as U+FFFD.
            if (edits.editCodeBuffer != editFieldText(code, IM_UNICODE_CODEPOINT_MAX)) {
                code = edits.editCodeBuffer;
            }
            requests.saveBindings = true;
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
    ImGui::Text("BakkesMod Code:");
    ImGui::SameLine();
    ImGui::TextColored(kCodeColour, "%s", shownCode(code).text);
    if (ImGui::IsItemHovered()) {
        ImGui::SetTooltip("%s", code.c_str());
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

void drawBinding(SettingsPanelEdits& edits, const SettingsPanelView& view, std::int32_t slot, std::string& code,
                 std::vector<std::int32_t>& removals, SettingsPanelRequests& requests) {
    // Every binding repeats the same labels; the slot keeps their identities apart.
    ImGui::PushID(slot);
    const bool equipped = slot == view.equippedSlot;
    const HeaderColours& colours = equipped ? kEquippedHeader : kOtherHeader;
    ImGui::PushStyleColor(ImGuiCol_Header, colours.normal);
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, colours.hovered);
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, colours.active);
    const bool open = ImGui::CollapsingHeader(headerLabel(slot, equipped).text);
    ImGui::PopStyleColor(3);
    if (open) {
        ImGui::Indent();
        if (slot == edits.editingSlot) {
            drawEditForm(edits, code, requests);
        } else {
            drawViewForm(edits, slot, code, removals);
        }
        ImGui::Unindent();
        ImGui::Spacing();
    }
    ImGui::PopID();
}

void drawBindingsList(SettingsPanelEdits& edits, const SettingsPanelView& view, SettingsPanelRequests& requests) {
    if (edits.bindings.empty()) {
        ImGui::TextDisabled("No bindings yet. Add one below!");
        return;
    }
    ImGui::BeginChild("BindingsList", ImVec2(0, 200), true);
    // Erasing while walking the table would pull entries from under the walk, so
    // removals wait until it is done. Empty, the list costs no allocation.
    std::vector<std::int32_t> removals;
    for (auto& [slot, code] : edits.bindings) {
        drawBinding(edits, view, slot, code, removals, requests);
    }
    for (const std::int32_t slot : removals) {
        edits.bindings.erase(slot);
    }
    if (!removals.empty()) {
        requests.saveBindings = true;
    }
    ImGui::EndChild();
}

//-----------------------------------------------------------------------------
// [SECTION] New binding form
//-----------------------------------------------------------------------------

void addBinding(SettingsPanelEdits& edits, SettingsPanelRequests& requests) {
    // White space alone would not load back from the file: it adds nothing, as an
    // empty field does.
    if (isBlankCode(edits.newCodeBuffer)) {
        return;
    }
    edits.bindings[newPresetNumber - 1] = edits.newCodeBuffer;
    requests.saveBindings = true;
    // The field shows empty and keeps its storage; the preset number stays.
    edits.newCodeBuffer.clear();
}

void drawNewBindingForm(SettingsPanelEdits& edits, SettingsPanelRequests& requests) {
    ImGui::TextColored(kFormHeadingColour, "Add New Binding");
    ImGui::Spacing();
    ImGui::Text("Preset Number (1-50):");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(100);
    ImGui::InputInt("##newslot", &newPresetNumber, 1, 100);
    // Clamped before anything reads it, so the add below always sees 1 to 50.
    newPresetNumber = clampPresetNumber(newPresetNumber);
    ImGui::Text("BakkesMod Code:");
    ImGui::SetNextItemWidth(400);
    codeField("##newcode", edits.newCodeBuffer);
    ImGui::Spacing();
    if (buttonWithColours("Add Binding", kGreenButton, ImVec2(150, 0))) {
        addBinding(edits, requests);
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Status, help and about
//-----------------------------------------------------------------------------

void drawStatus(const SettingsPanelView& view, const BindingTable& bindings, SettingsPanelRequests& requests) {
    // Players who never open the console must still learn that changes are not kept.
    if (view.bindingFileUnread) {
        ImGui::PushStyleColor(ImGuiCol_Text, kWarningColour);
        ImGui::TextWrapped("%s", kBindingsNotSaved);
        ImGui::PopStyleColor();
        // Where the file is and the way out, for a player who reads no log.
        ImGui::TextWrapped("File: %s. Make it readable, or close the program that has it open, then load Gorvane "
                           "again or restart the game.",
                           view.bindingFilePath.c_str());
    }
    ImGui::Text("Total bindings: %d", static_cast<int>(bindings.size()));
    // Shown for the game's own preset indexes, 0 and up; a binding of a slot below 0
    // is still marked equipped in its header.
    if (view.equippedSlot && *view.equippedSlot >= 0) {
        ImGui::Text("Currently equipped: Preset %" PRId64, presetNumber(*view.equippedSlot));
        // Binds what Item Mod wears now without copying its code by hand.
        char label[64];
        std::snprintf(label, sizeof label, "Bind current look to Preset %" PRId64, presetNumber(*view.equippedSlot));
        if (ImGui::Button(label)) {
            requests.bindCurrentSlot = view.equippedSlot;
        }
    }
}

void drawHelp() {
    if (ImGui::CollapsingHeader("Help")) {
        ImGui::Indent();
        ImGui::TextWrapped("How to use:\n"
                           "1. Create a custom preset in BakkesMod's Item Mod menu\n"
                           "2. Copy the preset code\n"
                           "3. Enter the preset number (1-50) matching your garage preset\n"
                           "4. Paste the code and click 'Add Binding'\n"
                           "5. When you switch to that garage preset, the Item Mod will auto-apply!\n"
                           "\n");
        ImGui::Unindent();
    }
}

} // namespace

SettingsPanelRequests drawSettingsPanel(SettingsPanelEdits& edits, const SettingsPanelView& view) {
    SettingsPanelRequests requests;
    drawTitleAndSwitch(edits, requests);
    drawBindingsList(edits, view, requests);
    drawSeparatorWithSpacing();
    drawNewBindingForm(edits, requests);
    drawSeparatorWithSpacing();
    drawStatus(view, edits.bindings, requests);
    drawSeparatorWithSpacing();
    drawHelp();
    ImGui::Spacing();
    ImGui::TextDisabled(GORVANE_ABOUT_TEXT);
    return requests;
}

} // namespace gorvane
