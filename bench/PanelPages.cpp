// Setting up the measured pages. Opening a header goes through Dear ImGui's own
// per-window state, keyed the way the header's identity is built.
#include "bench/PanelPages.h"

#include <cstdint>

#include "bench/BenchFixtures.h"
#include "imgui_internal.h"
#include "tests/support/PluginFields.h"

namespace {

std::string presetLabel(std::int32_t slot) {
    return "Preset " + std::to_string(std::int64_t{slot} + 1);
}

// The list of bindings is the one child window of the settings window.
ImGuiWindow* childWindowOf(const ImGuiWindow* parent) {
    for (ImGuiWindow* window : GImGui->Windows) {
        if (window->ParentWindow == parent && (window->Flags & ImGuiWindowFlags_ChildWindow) != 0) {
            return window;
        }
    }
    return nullptr;
}

} // namespace

SettingsPage::SettingsPage(HeadlessFrame& frame, std::size_t bindings) {
    PluginFields fields;
    fields.bindings = makeBindingTable(bindings);
    setFields(&plugin, fields);
    plugin.setUiContext(reinterpret_cast<std::uintptr_t>(frame.context()));
}

bool SettingsPage::openFirstInEditMode(HeadlessFrame& frame) {
    PluginFields fields = fieldsOf(&plugin);
    if (fields.bindings.empty()) {
        return false;
    }
    const auto [slot, code] = *fields.bindings.begin();
    frame.run(*this);
    const int closedVertices = frame.renderedVertices();
    ImGuiWindow* list = childWindowOf(frame.settingsWindow());
    if (list == nullptr) {
        return false;
    }
    fields.editingSlot = slot;
    fields.editCodeBuffer = code;
    setFields(&plugin, fields);
    // The header's identity: its label inside PushID(slot) inside the list window.
    const ImGuiID scope = ImHashData(&slot, sizeof slot, list->ID);
    list->StateStorage.SetInt(ImHashStr(presetLabel(slot).c_str(), 0, scope), 1);
    frame.run(*this);
    return frame.renderedVertices() > closedVertices;
}

BareHeadersPage::BareHeadersPage(std::size_t count) {
    labels.reserve(count);
    for (std::size_t slot = 0; slot < count; ++slot) {
        labels.push_back(presetLabel(static_cast<std::int32_t>(slot)));
    }
}

void BareHeadersPage::draw() {
    for (std::size_t slot = 0; slot < labels.size(); ++slot) {
        ImGui::PushID(static_cast<int>(slot));
        ImGui::CollapsingHeader(labels[slot].c_str());
        ImGui::PopID();
    }
}
