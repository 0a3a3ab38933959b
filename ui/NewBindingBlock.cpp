// The second block of the settings panel: the form that adds a binding by preset
// number, the status lines, the help header and the about text.
#include <cinttypes>

#include "CodeSafety.h"
#include "Gorvane.h"
#include "PanelBlocks.h"
#include "PanelText.h"
#include "PanelWidgets.h"
#include "imgui.h"

namespace {

// The number field's value from frame to frame; 1 whenever the library is loaded.
int newPresetNumber = 1;

const ImVec4 kFormHeadingColour(0.2f, 1.0f, 0.4f, 1.0f);
const ImVec4 kWarningColour(1.0f, 0.3f, 0.3f, 1.0f);

void addBinding(Gorvane& plugin) {
    // White space alone would not load back from the file: it adds nothing, as an
    // empty field does.
    if (isBlankCode(plugin.newCodeBuffer)) {
        return;
    }
    plugin.bindings[newPresetNumber - 1] = plugin.newCodeBuffer;
    plugin.saveBindings();
    // Only the first byte: the field shows empty, the preset number stays.
    plugin.newCodeBuffer[0] = '\0';
}

void drawNewBindingForm(Gorvane& plugin) {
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
    ImGui::InputText("##newcode", plugin.newCodeBuffer, kCodeBufferSize);
    ImGui::Spacing();
    if (buttonWithColours("Add Binding", kGreenButton, ImVec2(150, 0))) {
        addBinding(plugin);
    }
}

void drawStatus(const Gorvane& plugin) {
    // Players who never open the console must still learn that changes are not kept.
    if (plugin.bindingFileUnread) {
        ImGui::PushStyleColor(ImGuiCol_Text, kWarningColour);
        ImGui::TextWrapped("%s", kBindingsNotSaved);
        ImGui::PopStyleColor();
    }
    ImGui::Text("Total bindings: %d", static_cast<int>(plugin.bindings.size()));
    if (plugin.equippedSlot >= 0) {
        ImGui::Text("Currently equipped: Preset %" PRId64, presetNumber(plugin.equippedSlot));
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

void drawNewBindingBlock(Gorvane& plugin) {
    drawSeparatorWithSpacing();
    drawNewBindingForm(plugin);
    drawSeparatorWithSpacing();
    drawStatus(plugin);
    drawSeparatorWithSpacing();
    drawHelp();
    ImGui::Spacing();
    ImGui::TextDisabled("Gorvane 1.1.1");
}
