// The table through which every test-engine copy of Dear ImGui reports to the UI
// driver: the test's own copy and the one inside the loaded plug-in. Dear ImGui
// 1.75's context has no field for a test engine; the table travels in the shared
// context's IO.UserData (free for the application's own use, and the page never
// touches it), so it reaches across library boundaries without either library
// exporting anything.
#pragma once

#include "imgui.h"
#include "imgui_internal.h"

struct UiHooks {
    void* driver;
    void (*itemAdd)(void* driver, ImGuiContext& context, const ImRect& rect, ImGuiID id);
    void (*itemInfo)(void* driver, ImGuiContext& context, ImGuiID id, const char* label, ImGuiItemStatusFlags flags);
    // Does not return: it throws into the frame that the driver is running.
    void (*assertFailed)(const char* expression, const char* file, int line);
};
