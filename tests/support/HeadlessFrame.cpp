// The host's side of a frame: context, settings window, NewFrame to Render.
#include "tests/support/HeadlessFrame.h"

#include "imgui_internal.h"

namespace {

constexpr const char* kSettingsWindowName = "Host settings";
constexpr ImGuiWindowFlags kSettingsWindowFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                                  ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;

// Runs `read` with the frame's context current, and leaves the current one as it was.
template <typename Read>
auto inContext(ImGuiContext* context, Read read) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);
    auto result = read();
    ImGui::SetCurrentContext(previous);
    return result;
}

} // namespace

HeadlessFrame::HeadlessFrame(const ImVec2& displaySize) {
    // This file sees Dear ImGui's headers only: check that they describe the linked copy.
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    imguiContext = ImGui::CreateContext();
    ImGui::SetCurrentContext(imguiContext);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = displaySize;
    io.DeltaTime = 1.0f / 60.0f;
    // The atlas must exist before the first frame; nothing uploads it.
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    ImGui::SetCurrentContext(previous);
}

HeadlessFrame::~HeadlessFrame() {
    ImGui::DestroyContext(imguiContext);
}

void HeadlessFrame::newFrame() {
    ImGui::SetCurrentContext(imguiContext);
    ImGui::NewFrame();
}

void HeadlessFrame::beginHostWindow() {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin(kSettingsWindowName, nullptr, kSettingsWindowFlags);
}

void HeadlessFrame::endHostWindow() {
    ImGui::End();
}

void HeadlessFrame::render() {
    ImGui::Render();
}

ImDrawData* HeadlessFrame::drawData() const {
    return inContext(imguiContext, [] { return ImGui::GetDrawData(); });
}

int HeadlessFrame::renderedVertices() const {
    const ImDrawData* data = drawData();
    return data ? data->TotalVtxCount : 0;
}

ImGuiWindow* HeadlessFrame::settingsWindow() const {
    return inContext(imguiContext, [] { return ImGui::FindWindowByName(kSettingsWindowName); });
}
