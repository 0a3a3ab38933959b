// Drawing the sandbox window's three panes and running the input they collected.
#include "sandbox/window/HostPanes.h"

#include <cfloat>
#include <cstdio>

#include "imgui_internal.h"

namespace sandbox {

namespace {

// Tiles: the layout places them, and none takes the focus from the console's
// input line by appearing.
constexpr ImGuiWindowFlags kPaneFlags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                        ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                        ImGuiWindowFlags_NoFocusOnAppearing;
// Console above garage share the width the settings pane leaves.
constexpr float kConsoleShare = 0.6f;
// The buttons reach indices 0 to 9 only; any other index goes through the text field below them.
constexpr int kGaragePresets = 10;
constexpr int kPresetsPerRow = 5;

// Begin's result says only whether the contents are worth drawing, so a caller skips its widgets
// on false but must still call ImGui::End.
bool beginPane(const char* name, const ImVec2& position, const ImVec2& size) {
    ImGui::SetNextWindowPos(position, ImGuiCond_Always);
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
    return ImGui::Begin(name, nullptr, kPaneFlags);
}

// A button that, when disabled, takes no clicks and is drawn faded. Dear ImGui
// 1.75 has no BeginDisabled: its item flag stops the clicks, and the alpha is the
// one later versions draw disabled items with.
bool buttonUnless(bool disabled, const char* label) {
    constexpr float kDisabledAlpha = 0.6f;
    if (disabled) {
        ImGui::PushItemFlag(ImGuiItemFlags_Disabled, true);
        // Multiplying keeps a fade already in force: a style alpha of 0.5 becomes 0.3 here, not
        // 0.6.
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * kDisabledAlpha);
    }
    const bool pressed = ImGui::Button(label);
    if (disabled) {
        // Both pushes need their pops in the same frame, or the fade and the disabled flag would
        // spill over to the widgets that follow.
        ImGui::PopStyleVar();
        ImGui::PopItemFlag();
    }
    return pressed;
}

} // namespace

// Tiles the three panes without gaps: the side width and the garage height are what remains after
// subtraction, not shares of their own. At 1280x800 the settings pane is about 704 wide, the
// console 576x480 and the garage 576x320.
void HostPanes::draw(const ImVec2& displaySize) {
    const float settingsWidth = displaySize.x * kSettingsShare;
    const float sideWidth = displaySize.x - settingsWidth;
    const float consoleHeight = displaySize.y * kConsoleShare;
    drawSettingsWindow(ImVec2(0.0f, 0.0f), ImVec2(settingsWidth, displaySize.y));
    drawConsolePane(ImVec2(settingsWidth, 0.0f), ImVec2(sideWidth, consoleHeight));
    drawGaragePane(ImVec2(settingsWidth, consoleHeight), ImVec2(sideWidth, displaySize.y - consoleHeight));
}

void HostPanes::drawSettingsWindow(const ImVec2& position, const ImVec2& size) {
    if (beginPane(kSettingsPaneName, position, size)) {
        const bool drawn = host.drawSettingsPage(reinterpret_cast<std::uintptr_t>(ImGui::GetCurrentContext()),
                                                 [](BakkesMod::Plugin::PluginSettingsWindow& page) {
                                                     if (ImGui::BeginTabBar("Plugins")) {
                                                         if (ImGui::BeginTabItem(page.panelName().c_str())) {
                                                             page.drawSettings();
                                                             // EndTabItem and EndTabBar, unlike End, may be
                                                             // called only when their Begin returned true.
                                                             ImGui::EndTabItem();
                                                         }
                                                         ImGui::EndTabBar();
                                                     }
                                                 });
        if (!drawn) {
            ImGui::TextDisabled("No plug-in is loaded");
        }
    }
    ImGui::End();
}

void HostPanes::drawConsolePane(const ImVec2& position, const ImVec2& size) {
    if (focusInputLine) {
        // This acts on the next Begin, so it has to come before beginPane. The flag stays set
        // until the input line is reached below, which needs the pane's focus as well as its own.
        ImGui::SetNextWindowFocus();
    }
    if (beginPane("Console", position, size)) {
        const std::vector<std::string> output = host.consoleOutput();
        // The negative height leaves one framed row free at the bottom of the pane for the input
        // line.
        ImGui::BeginChild("Output", ImVec2(0.0f, -ImGui::GetFrameHeightWithSpacing()), false,
                          ImGuiWindowFlags_HorizontalScrollbar);
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(output.size()));
        // Only the lines in view are submitted, so a long output costs little. When the loop ends,
        // the clipper has moved the cursor past the last line, and the scroll below relies on
        // that.
        while (clipper.Step()) {
            for (int line = clipper.DisplayStart; line < clipper.DisplayEnd; ++line) {
                ImGui::TextUnformatted(output[static_cast<std::size_t>(line)].c_str());
            }
        }
        // New output scrolls into view, as in a terminal.
        if (output.size() != outputLinesShown) {
            // Scrolling only when the line count changes lets the player scroll up and read while
            // nothing new arrives.
            ImGui::SetScrollHereY(1.0f);
            outputLinesShown = output.size();
        }
        // EndChild is due whatever BeginChild returned.
        ImGui::EndChild();

        ImGui::SetNextItemWidth(-FLT_MIN);
        if (focusInputLine) {
            // Applies to the next widget submitted, so nothing may come between this and the input
            // line.
            ImGui::SetKeyboardFocusHere();
            focusInputLine = false;
        }
        if (ImGui::InputTextWithHint("##line", kConsoleHint, inputLine, sizeof inputLine,
                                     ImGuiInputTextFlags_EnterReturnsTrue)) {
            // True only on the frame Enter is pressed. The line waits for runPendingInput; the
            // buffer is emptied at once for the next one.
            pendingLines.emplace_back(inputLine);
            inputLine[0] = '\0';
            // Enter ends the editing, so the keyboard is asked for again on the next frame.
            focusInputLine = true;
        }
    }
    ImGui::End();
}

void HostPanes::drawGaragePane(const ImVec2& position, const ImVec2& size) {
    if (beginPane("Garage", position, size)) {
        ImGui::Text("Equip a garage preset:");
        // Labels count from 1 and indices from 0: index 5 reads "Preset 6" and, as 5 % 5 is 0,
        // starts the second row.
        for (int index = 0; index < kGaragePresets; ++index) {
            if (index % kPresetsPerRow != 0) {
                ImGui::SameLine();
            }
            // Room for any int: the optimiser cannot always bound the loop's index.
            char label[24];
            std::snprintf(label, sizeof label, "Preset %d", index + 1);
            if (ImGui::Button(label)) {
                equipFromGarage(index);
            }
        }
        drawEquipByIndex();
        ImGui::Spacing();
        ImGui::Separator();
        const ItemModState itemMod = host.itemMod();
        ImGui::Text("Item Mod: %s", itemMod.enabled ? "enabled" : "disabled");
        ImGui::TextUnformatted("Code:");
        // The code is passed as an argument, not as the format, so a percent sign in it prints as
        // it is.
        ImGui::TextWrapped("%s", itemMod.code.empty() ? "(none)" : itemMod.code.c_str());
    }
    ImGui::End();
}

void HostPanes::drawEquipByIndex() {
    ImGui::TextUnformatted("Preset index (0-based):");
    ImGui::SameLine();
    // Wide enough for the longest 32-bit index, 11 characters, plus the frame's padding on both
    // sides.
    ImGui::SetNextItemWidth(ImGui::CalcTextSize("-2147483648").x + 2.0f * ImGui::GetStyle().FramePadding.x);
    // The whole text is selected on a click, so a new index replaces the old one.
    ImGui::InputText("##index", indexText, sizeof indexText,
                     ImGuiInputTextFlags_CharsDecimal | ImGuiInputTextFlags_AutoSelectAll);
    std::int32_t index = 0;
    // Parsed anew each frame, so the button and the hint follow the text as it is typed. The index
    // is used only when valid, since a disabled button never reports a press.
    const bool valid = Game::parsePresetIndex(indexText, index);
    ImGui::SameLine();
    if (buttonUnless(!valid, "Equip")) {
        equipFromGarage(index);
    }
    if (!valid) {
        ImGui::TextDisabled("An index is a whole number from -2147483648 to 2147483647");
    }
}

void HostPanes::equipFromGarage(std::int32_t index) {
    pendingEquips.push_back(index);
    focusInputLine = true;
}

// Presets are equipped before console lines run, each in the order they were asked for.
void HostPanes::runPendingInput() {
    for (const std::int32_t index : pendingEquips) {
        host.equipPreset(index);
    }
    pendingEquips.clear();
    for (const std::string& line : pendingLines) {
        // Echoed first, so that the command stands above whatever it prints.
        host.print("> " + line);
        host.execute(line);
    }
    pendingLines.clear();
}

} // namespace sandbox
