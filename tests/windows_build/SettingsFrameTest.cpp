// The settings page drawn by the Dear ImGui copy inside Gorvane.dll into contexts
// that the host side (this program, with its own copy) created and handed over
// through setUiContext.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "PluginHost.h"
#include "TempFolder.h"
#include "WindowsPaths.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace {

struct HostUi {
    HostUi() : context(ImGui::CreateContext()) {
        ImGui::SetCurrentContext(context);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800.0f, 600.0f);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~HostUi() { ImGui::DestroyContext(context); }
    HostUi(const HostUi&) = delete;
    HostUi& operator=(const HostUi&) = delete;

    // One frame of the host's settings window with the plug-in's page inside.
    void drawFrame(BakkesMod::Plugin::PluginSettingsWindow& page) {
        ImGui::SetCurrentContext(context);
        ImGui::NewFrame();
        ImGui::Begin("Settings");
        page.drawSettings();
        ImGui::End();
        ImGui::Render();
    }

    // Whether the context holds a window the plug-in made: its bindings list.
    bool hasBindingsList() const {
        for (const ImGuiWindow* window : context->Windows) {
            if (std::strstr(window->Name, "BindingsList") != nullptr) {
                return true;
            }
        }
        return false;
    }

    ImGuiContext* const context;
};

TEST(SettingsFrame, PageDrawsIntoTheContextHandedOverLast) {
    TempFolder folder;
    sandbox::PluginHost host(folder.path());
    ASSERT_TRUE(host.loadPlugin(pluginPath()));
    host.execute("gv_bind 0 abc");
    BakkesMod::Plugin::PluginSettingsWindow* page = host.settingsWindow();
    ASSERT_NE(page, nullptr);

    HostUi first;
    HostUi second;
    page->setUiContext(reinterpret_cast<std::uintptr_t>(first.context));
    first.drawFrame(*page);
    EXPECT_TRUE(first.hasBindingsList());

    page->setUiContext(reinterpret_cast<std::uintptr_t>(second.context));
    second.drawFrame(*page);
    EXPECT_TRUE(second.hasBindingsList());
}

} // namespace
