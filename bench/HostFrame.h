// Dear ImGui frames as the host runs them, without a GPU: a context with its
// display size set and its font atlas built, and each frame's NewFrame, the host's
// settings window around the page, End and Render.
#pragma once

#include "imgui.h"

struct ImGuiWindow;

class HostFrame {
public:
    HostFrame();
    ~HostFrame();
    HostFrame(const HostFrame&) = delete;
    HostFrame& operator=(const HostFrame&) = delete;

    ImGuiContext* context() const { return imguiContext; }

    // One whole frame with `page.draw()` inside the host's settings window.
    template <typename Page>
    void run(Page& page) {
        begin();
        page.draw();
        end();
    }

    template <typename Page>
    void runFrames(Page& page, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            run(page);
        }
    }

    // The host's settings window, from the first frame on.
    ImGuiWindow* settingsWindow() const;

    // Vertices the last frame handed to the renderer.
    int renderedVertices() const;

private:
    void begin();
    void end();

    ImGuiContext* imguiContext;
};

// Frames after which every buffer of a frame has reached its size: the state the
// per-frame figures are taken in.
constexpr int kWarmUpFrames = 30;
