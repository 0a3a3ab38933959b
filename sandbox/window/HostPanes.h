// What the sandbox window shows: the host's settings window with the loaded
// plug-in's page, the console pane and the garage pane, tiled over the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PluginHost.h"
#include "imgui.h"

namespace sandbox {

class HostPanes {
public:
    explicit HostPanes(PluginHost& sandboxHost) : host(sandboxHost) {}

    // One frame's panes, drawn into the current Dear ImGui context.
    void draw(const ImVec2& displaySize);
    // Runs what the player asked for during the frame. Kept out of the frame, so a
    // plug-in is never unloaded while its page is half drawn.
    void runPendingInput();

private:
    void drawSettingsWindow(const ImVec2& position, const ImVec2& size);
    void drawConsolePane(const ImVec2& position, const ImVec2& size);
    void drawGaragePane(const ImVec2& position, const ImVec2& size);

    PluginHost& host;
    // The load whose plug-in last got this context: a new or reloaded plug-in gets
    // it before its first frame, as its own copy of Dear ImGui starts with none.
    std::uint64_t contextHandedToLoad = 0;
    char inputLine[512] = {};
    bool focusInputLine = true;
    std::size_t outputLinesShown = 0;
    std::vector<std::string> pendingLines;
    std::vector<std::int32_t> pendingEquips;
};

} // namespace sandbox
