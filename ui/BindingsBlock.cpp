// The first block of the settings panel: title, enable switch, and the list of
// bindings with their view and edit forms.
#include <cstdint>
#include <string>
#include <vector>

#include "CodeSafety.h"
#include "Gorvane.h"
#include "PanelBlocks.h"
#include "PanelText.h"
#include "PanelWidgets.h"
#include "imgui.h"

namespace {

struct HeaderColours {
    ImVec4 normal;
    ImVec4 hovered;
    ImVec4 active;
};

const ImVec4 kTitleColour(0.4f, 0.8f, 1.0f, 1.0f);
const ImVec4 kListHeadingColour(1.0f, 0.8f, 0.2f, 1.0f);
const ImVec4 kCodeColour(0.3f, 1.0f, 0.3f, 1.0f);
const HeaderColours kEquippedHeader = {
    ImVec4(0.1f, 0.6f, 0.1f, 0.8f), ImVec4(0.1f, 0.7f, 0.1f, 0.9f), ImVec4(0.1f, 0.8f, 0.1f, 1.0f)};
const HeaderColours kOtherHeader = {
    ImVec4(0.1f, 0.4f, 0.7f, 0.6f), ImVec4(0.1f, 0.5f, 0.8f, 0.7f), ImVec4(0.1f, 0.6f, 0.9f, 0.8f)};
const ButtonColours kEditButton = {ImVec4(0.3f, 0.5f, 0.8f, 1.0f), ImVec4(0.4f, 0.6f, 0.9f, 1.0f)};
const ButtonColours kRemoveButton = {ImVec4(0.8f, 0.2f, 0.2f, 1.0f), ImVec4(1.0f, 0.3f, 0.3f, 1.0f)};

void drawTitleAndSwitch(Gorvane& plugin) {
    ImGui::TextColored(kTitleColour, "Gorvane");
    ImGui::Text("Bind BakkesMod item codes to garage presets");
    ImGui::Separator();
    ImGui::Spacing();
    // The click has already flipped `enabled`; the variable follows it, and its
    // change handler then finds the same value.
    if (ImGui::Checkbox("Enable automatic preset switching", &plugin.enabled)) {
        plugin.consoleHandle->getCvar("gv_enabled").setValue(plugin.enabled ? 1 : 0);
    }
    drawSeparatorWithSpacing();
    ImGui::TextColored(kListHeadingColour, "Your Bindings");
    ImGui::Text("Manage your preset bindings below");
    ImGui::Spacing();
}

void drawEditForm(Gorvane& plugin, std::string& code) {
    ImGui::Text("Edit BakkesMod Code:");
    ImGui::SetNextItemWidth(-100);
    ImGui::InputText("##editcode", plugin.editCodeBuffer, kCodeBufferSize);
    ImGui::Spacing();
    if (buttonWithColours("Save", kGreenButton)) {
        // An emptied field means "keep the code": only edit mode ends. White space
        // alone counts as empty, since it would not load back from the file.
        if (!isBlankCode(plugin.editCodeBuffer)) {
            code = plugin.editCodeBuffer;
            plugin.saveBindings();
        }
        plugin.editingSlot = -1;
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) {
        plugin.editingSlot = -1;
    }
}

void drawViewForm(Gorvane& plugin, std::int32_t slot, const std::string& code, std::vector<std::int32_t>& removals) {
    ImGui::Text("BakkesMod Code:");
    ImGui::SameLine();
    ImGui::TextColored(kCodeColour, "%s", shownCode(code).text);
    if (ImGui::IsItemHovered()) {
        ImGui::SetTooltip("%s", code.c_str());
    }
    ImGui::Spacing();
    if (buttonWithColours("Edit", kEditButton)) {
        plugin.editingSlot = slot;
        copyCodeToBuffer(code, plugin.editCodeBuffer, kCodeBufferSize);
    }
    ImGui::SameLine();
    if (buttonWithColours("Remove", kRemoveButton)) {
        removals.push_back(slot);
        if (plugin.editingSlot == slot) {
            plugin.editingSlot = -1;
        }
    }
}

void drawBinding(Gorvane& plugin, std::int32_t slot, std::string& code, std::vector<std::int32_t>& removals) {
    // Every binding repeats the same labels; the slot keeps their identities apart.
    ImGui::PushID(slot);
    const bool equipped = slot == plugin.equippedSlot;
    const HeaderColours& colours = equipped ? kEquippedHeader : kOtherHeader;
    ImGui::PushStyleColor(ImGuiCol_Header, colours.normal);
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, colours.hovered);
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, colours.active);
    const bool open = ImGui::CollapsingHeader(headerLabel(slot, equipped).text);
    ImGui::PopStyleColor(3);
    if (open) {
        ImGui::Indent();
        if (slot == plugin.editingSlot) {
            drawEditForm(plugin, code);
        } else {
            drawViewForm(plugin, slot, code, removals);
        }
        ImGui::Unindent();
        ImGui::Spacing();
    }
    ImGui::PopID();
}

void drawBindingsList(Gorvane& plugin) {
    if (plugin.bindings.empty()) {
        ImGui::TextDisabled("No bindings yet. Add one below!");
        return;
    }
    ImGui::BeginChild("BindingsList", ImVec2(0, 200), true);
    // Erasing while walking the table would pull entries from under the walk, so
    // removals wait until it is done. Empty, the list costs no allocation.
    std::vector<std::int32_t> removals;
    for (auto& [slot, code] : plugin.bindings) {
        drawBinding(plugin, slot, code, removals);
    }
    for (const std::int32_t slot : removals) {
        plugin.bindings.erase(slot);
    }
    if (!removals.empty()) {
        plugin.saveBindings();
    }
    ImGui::EndChild();
}

} // namespace

void drawBindingsBlock(Gorvane& plugin) {
    drawTitleAndSwitch(plugin);
    drawBindingsList(plugin);
}
