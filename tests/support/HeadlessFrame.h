// Dear ImGui frames as the host runs them, without a window or a GPU: a context
// with its display size set and its font atlas built, and each frame's NewFrame,
// the host's settings window around the page, End and Render. The UI driver, the
// Windows suite and the benchmarks draw through it.
// Compiled against Dear ImGui's headers only: each program links its own copy
// (the UI suites' test-engine copy, the Windows suite's host copy, the plug-in's
// copy in the benchmarks), and the frame runs in that copy.
#pragma once

#include "imgui.h"

struct ImGuiWindow;

class HeadlessFrame {
public:
    explicit HeadlessFrame(const ImVec2& displaySize = ImVec2(1280, 720));
    ~HeadlessFrame();
    HeadlessFrame(const HeadlessFrame&) = delete;
    HeadlessFrame& operator=(const HeadlessFrame&) = delete;

    ImGuiContext* context() const { return imguiContext; }

    // One whole frame with `page()` drawn inside the host's settings window.
    template <typename Page>
    void run(Page&& page) {
        newFrame();
        hostWindow(page);
        render();
    }

    template <typename Page>
    void runFrames(Page&& page, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            run(page);
        }
    }

    // The same frame step by step, for a caller that acts between the steps (the
    // UI driver recovers a frame whose page failed an assertion before Render).
    void newFrame(); // makes the context current
    template <typename Page>
    void hostWindow(Page&& page) {
        beginHostWindow();
        page();
        endHostWindow();
    }
    void render();

    // What the last frame handed to the renderer; null before the first frame.
    ImDrawData* drawData() const;
    // Vertices the last frame handed to the renderer.
    int renderedVertices() const;
    // The host's settings window, from the first frame on.
    ImGuiWindow* settingsWindow() const;

private:
    void beginHostWindow();
    void endHostWindow();

    ImGuiContext* imguiContext;
};
