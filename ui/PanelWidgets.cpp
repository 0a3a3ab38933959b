// Widgets the two blocks of the settings panel share.
#include "PanelWidgets.h"

bool buttonWithColours(const char* label, const ButtonColours& colours, const ImVec2& size) {
    ImGui::PushStyleColor(ImGuiCol_Button, colours.normal);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, colours.hovered);
    const bool pressed = ImGui::Button(label, size);
    // Button has already drawn with these colours; the count must match the two pushes, or the
    // tint leaks into later widgets.
    ImGui::PopStyleColor(2);
    return pressed;
}

void drawSeparatorWithSpacing() {
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
}
