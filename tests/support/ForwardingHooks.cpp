// Dear ImGui's test-engine hooks and the IM_ASSERT handler of one test-engine copy
// of Dear ImGui. Compiled into that copy, so every binary that carries one (the
// test program, the test build of the plug-in) forwards to the driver that owns
// the current context.
#include <cstdio>
#include <cstdlib>

#include "host/LoaderImGui.h"
#include "tests/support/UiHooks.h"

namespace {

UiHooks* hooksOf(ImGuiContext* context) {
    return context ? static_cast<UiHooks*>(context->IO.UserData) : nullptr;
}

} // namespace

void ImGuiTestEngineHook_PreNewFrame(ImGuiContext* /*context*/) {}

void ImGuiTestEngineHook_PostNewFrame(ImGuiContext* /*context*/) {}

void ImGuiTestEngineHook_ItemAdd(ImGuiContext* context, const ImRect& rect, ImGuiID id) {
    if (UiHooks* hooks = hooksOf(context)) {
        hooks->itemAdd(hooks->driver, *context, rect, id);
    }
}

void ImGuiTestEngineHook_ItemInfo(ImGuiContext* context, ImGuiID id, const char* label, ImGuiItemStatusFlags flags) {
    if (UiHooks* hooks = hooksOf(context)) {
        hooks->itemInfo(hooks->driver, *context, id, label, flags);
    }
}

void gorvaneImGuiAssertFailed(const char* expression, const char* file, int line) {
    if (UiHooks* hooks = hooksOf(GImGui)) {
        hooks->assertFailed(expression, file, line);
    }
    // No driver to report to: nothing can go on safely after a failed assertion.
    std::fprintf(stderr, "Dear ImGui assertion failed: %s (%s:%d)\n", expression, file, line);
    std::abort();
}
