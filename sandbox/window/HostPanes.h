// What the sandbox window shows: the host's settings window with the loaded
// plug-in's page, the console pane and the garage pane, tiled over the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sandbox/program/PluginHost.h"
#include "imgui.h"

namespace sandbox {

// The pane that holds the host's settings window; its child windows' names start
// with this and a '/'.
constexpr const char* kSettingsPaneName = "Settings";
// The settings pane's share of the window's width, all of its height.
constexpr float kSettingsShare = 0.55f;
// What the console's input line shows while it is empty.
constexpr const char* kConsoleHint = "type a command, e.g. help";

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
    void drawEquipByIndex();
    // Equips at the end of the frame, and gives the keyboard back to the console's
    // input line: a garage button never keeps it, and typing goes on there.
    void equipFromGarage(std::int32_t index);

    PluginHost& host;
    char inputLine[512] = {};
    // Room for any 32-bit index and a few characters more, which make it invalid.
    char indexText[16] = "0";
    bool focusInputLine = true;
    std::size_t outputLinesShown = 0;
    std::vector<std::string> pendingLines;
    std::vector<std::int32_t> pendingEquips;
};

} // namespace sandbox
