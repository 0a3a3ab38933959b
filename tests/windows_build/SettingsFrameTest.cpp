// The settings page drawn by the Dear ImGui copy inside Gorvane.dll into contexts
// that the host side (this program, with its own copy) created and handed over
// through setUiContext.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "tests/support/HeadlessFrame.h"
#include "tests/support/SandboxSession.h"
#include "tests/windows_build/WindowsPaths.h"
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
    const ImVec2 displaySize(800.0f, 600.0f);
    HeadlessFrame first(displaySize);
    HeadlessFrame second(displaySize);
    const auto drawInto = [&](HeadlessFrame& frame) {
        frame.run([&] {
            EXPECT_TRUE(session.host.drawSettingsPage(
                reinterpret_cast<std::uintptr_t>(frame.context()),
                [](BakkesMod::Plugin::PluginSettingsWindow& page) { page.drawSettings(); }));
        });
    };
    drawInto(first);
    EXPECT_TRUE(hasBindingsList(first));
    drawInto(second);
    EXPECT_TRUE(hasBindingsList(second));
}

} // namespace
