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
#include <string_view>
#include <vector>

#include "host/BakkesModPlugin.h"
#include "tests/ui/FileWriteCounter.h"
#include "tests/support/SandboxSession.h"
#include "sandbox/window/SandboxWindow.h"
#include "tests/support/UiDriver.h"

// The host windows the page is drawn in: the sandbox window's settings pane, and a
// wide window.
inline const ImVec2 kSandboxSettingsPane(sandbox::kSettingsShare* sandbox::kWindowWidth, sandbox::kWindowHeight);
inline const ImVec2 kWideWindow(1920, 1080);

class PanelTest : public ::testing::Test, public SandboxSession {
protected:
    // Drawn in a host window that fills a display of this size.
    explicit PanelTest(const ImVec2& displaySize = ImVec2(1280, 1000))
        : SandboxSession(GORVANE_UITEST_PLUGIN_PATH), driver([this] { drawPage(); }, displaySize) {}

    void SetUp() override {
        ASSERT_TRUE(host.loadPlugin(library));
        window = host.settingsWindow();
        ASSERT_NE(window, nullptr);
        driver.frame();
    }

    // Loads the plug-in again after host.unloadPlugin(), as the host does; the
    // host hands it the same context: Dear ImGui still remembers the open headers.
    void loadPluginAgain() {
        ASSERT_TRUE(host.loadPlugin(GORVANE_UITEST_PLUGIN_PATH));
        window = host.settingsWindow();
        driver.frame();
    }

    // What the console printed for these lines.
    std::vector<std::string> console(const std::vector<std::string>& lines) {
        run(lines);
        driver.frame();
        return host.consoleOutput();
    }

    std::string bindingFileBytes() const { return readFileBytes(bindingFile()); }

    // Loads the plug-in again with these bytes in its binding file.
    void loadPluginWithBindingFile(const std::string& bytes) {
        host.unloadPlugin(); // which writes the table it had
        ASSERT_TRUE(writeFileBytes(bindingFile(), bytes));
        loadPluginAgain();
    }

    // Loads the plug-in again with a folder where the binding file should be: the
    // file exists but cannot be read.
    void loadPluginWithBindingFileUnreadable() {
        host.unloadPlugin(); // which writes the table it had
        std::filesystem::remove(bindingFile());
        std::filesystem::create_directory(bindingFile());
        loadPluginAgain();
    }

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

    // Ctrl+V into the field being edited.
    void pasteIntoField() {
        driver.holdCtrl(true);
        driver.press(ImGuiKey_V);
        driver.holdCtrl(false);
    }

    void replaceFieldText(const char* text) {
        selectAllInField();
        driver.type(text);
    }

    static IdScope inBinding(std::int32_t slot) { return IdScope().push(slot); }

    // What the host does inside its settings window on every frame: draws the page
    // through the host, as the sandbox window does.
    void drawPage() {
        host.drawSettingsPage(reinterpret_cast<std::uintptr_t>(driver.context()),
                              [this](BakkesMod::Plugin::PluginSettingsWindow& page) { drawPageFrame(page); });
    }
    virtual void drawPageFrame(BakkesMod::Plugin::PluginSettingsWindow& page) { page.drawSettings(); }

    BakkesMod::Plugin::PluginSettingsWindow* window = nullptr;
    UiDriver driver;
};

// A code of this many bytes that the console binds as one word, its bytes in a
// cycle whose length divides no buffer size, so a cut or a shifted copy shows.
inline std::string longCode(std::size_t length) {
    constexpr std::string_view kCycle = "ItemModCode-0123456789_abcdefghijklmnopqrstuvwxyz";
    std::string code;
    while (code.size() < length) {
        code += kCycle.substr(0, length - code.size());
    }
    return code;
}

inline std::array<float, 4> rgba(const ImVec4& colour) {
    return {colour.x, colour.y, colour.z, colour.w};
}

inline std::array<float, 4> rgba(float r, float g, float b, float a) {
    return {r, g, b, a};
}
