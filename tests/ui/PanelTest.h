// The settings panel of the loaded plug-in, as a player meets it: the test build
// of Gorvane loaded by the sandbox host like a real host loads it, its page drawn
// in real frames into the driver's Dear ImGui context and driven by mouse and
// keyboard. Console lines go through the same host; the binding file lands in
// the host's data folder. Loading keeps what the plug-in printed and sent.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "BakkesModPlugin.h"
#include "FileWriteCounter.h"
#include "SandboxSession.h"
#include "UiDriver.h"

class PanelTest : public ::testing::Test, public SandboxSession {
protected:
    PanelTest() : SandboxSession(GORVANE_UITEST_PLUGIN_PATH) {}

    void SetUp() override {
        ASSERT_TRUE(host.loadPlugin(library));
        window = host.settingsWindow();
        ASSERT_NE(window, nullptr);
        window->setUiContext(reinterpret_cast<std::uintptr_t>(driver.context()));
        driver.frame();
    }

    // What the console printed for these lines.
    std::vector<std::string> console(const std::vector<std::string>& lines) {
        run(lines);
        driver.frame();
        return host.consoleOutput();
    }

    std::string bindingFileBytes() const { return readFileBytes(bindingFile()); }

    // Opens the header of the binding of this slot; the next frame draws its form.
    void openBinding(std::int32_t slot, const char* header) {
        driver.click(header, inBinding(slot));
        driver.frame();
    }

    // Selects everything in the field being edited.
    void selectAllInField() {
        driver.holdCtrl(true);
        driver.press(ImGuiKey_A);
        driver.holdCtrl(false);
    }

    void replaceFieldText(const char* text) {
        selectAllInField();
        driver.type(text);
    }

    static IdScope inBinding(std::int32_t slot) { return IdScope().push(slot); }

    // What the host does inside its settings window on every frame.
    virtual void drawPage() { window->drawSettings(); }

    BakkesMod::Plugin::PluginSettingsWindow* window = nullptr;
    UiDriver driver{[this] { drawPage(); }};
};

inline std::array<float, 4> rgba(const ImVec4& colour) {
    return {colour.x, colour.y, colour.z, colour.w};
}

inline std::array<float, 4> rgba(float r, float g, float b, float a) {
    return {r, g, b, a};
}
