// The settings page drawn by the Dear ImGui copy inside Gorvane.dll into contexts
// that the host side (this program, with its own copy) created and handed over
// through setUiContext.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "HeadlessFrame.h"
#include "SandboxSession.h"
#include "WindowsPaths.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace {

// Whether the frame's context holds a window the plug-in made: its bindings list.
bool hasBindingsList(const HeadlessFrame& frame) {
    for (const ImGuiWindow* window : frame.context()->Windows) {
        if (std::strstr(window->Name, "BindingsList") != nullptr) {
            return true;
        }
    }
    return false;
}

TEST(SettingsFrame, PageDrawsIntoTheContextHandedOverLast) {
    SandboxSession session(pluginPath());
    session.load();
    session.run({"gv_bind 0 abc"});
    BakkesMod::Plugin::PluginSettingsWindow* page = session.host.settingsWindow();
    ASSERT_NE(page, nullptr);

    const ImVec2 displaySize(800.0f, 600.0f);
    HeadlessFrame first(displaySize);
    HeadlessFrame second(displaySize);
    page->setUiContext(reinterpret_cast<std::uintptr_t>(first.context()));
    first.run([&] { page->drawSettings(); });
    EXPECT_TRUE(hasBindingsList(first));

    page->setUiContext(reinterpret_cast<std::uintptr_t>(second.context()));
    second.run([&] { page->drawSettings(); });
    EXPECT_TRUE(hasBindingsList(second));
}

} // namespace
