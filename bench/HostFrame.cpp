// The host's side of a frame: context, settings window, NewFrame to Render.
#include "HostFrame.h"

#include "imgui_internal.h"

namespace {

// Dear ImGui identifies a window by its name, so begin() and settingsWindow() must share this one.
constexpr const char* kSettingsWindowName = "Host settings";
constexpr ImGuiWindowFlags kSettingsWindowFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                                  ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;

} // namespace

HostFrame::HostFrame() : imguiContext(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(imguiContext);
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep Dear ImGui from reading or writing its settings and log files on disk.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 720);
    io.DeltaTime = 1.0f / 60.0f;
    // The atlas must exist before the first frame; nothing uploads it.
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
}

HostFrame::~HostFrame() {
    ImGui::DestroyContext(imguiContext);
}

// Searches the current context, which belongs to whichever HostFrame was constructed or began a
// frame last.
ImGuiWindow* HostFrame::settingsWindow() const {
    return ImGui::FindWindowByName(kSettingsWindowName);
}

int HostFrame::renderedVertices() const {
    const ImDrawData* drawData = ImGui::GetDrawData();
    // There is no draw data before the first Render, which counts as 0 vertices.
    return drawData ? drawData->TotalVtxCount : 0;
}

void HostFrame::begin() {
    // Selected anew each frame, so several HostFrame objects can take turns. The position and size
    // below apply to the next Begin and must precede it.
    ImGui::SetCurrentContext(imguiContext);
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin(kSettingsWindowName, nullptr, kSettingsWindowFlags);
}

void HostFrame::end() {
    ImGui::End();
    ImGui::Render();
}
