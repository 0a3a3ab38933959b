// The sandbox's window: a GLFW window with an OpenGL 3 context, the host's own
// Dear ImGui context drawn through Dear ImGui's GLFW and OpenGL 3 backends, and
// the host's panes inside it.
#pragma once

#include <cfloat>
#include <optional>
#include <string>

#include "sandbox/window/HostPanes.h"
#include "sandbox/program/PluginHost.h"

struct GLFWwindow;
struct ImGuiContext;

namespace sandbox {

// The window's size in screen pixels when it opens; a screenshot has this size.
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;

// Where Dear ImGui puts a pointer that is on no window.
inline const ImVec2 kPointerAway(-FLT_MAX, -FLT_MAX);

class SandboxWindow {
public:
    explicit SandboxWindow(PluginHost& host);
    ~SandboxWindow();
    SandboxWindow(const SandboxWindow&) = delete;
    SandboxWindow& operator=(const SandboxWindow&) = delete;

    // Opens the window (shown, or hidden for drawing off screen); false with
    // `error` set when there is no display or no OpenGL 3.
    bool open(bool visible, std::string& error);

    // One frame: take the input that arrived, draw the panes into the bound
    // framebuffer, show it, then run what the player asked for.
    void frame();
    // Sleeps until input arrives, or briefly, so the text cursor still blinks.
    void waitForInput();
    bool closeRequested() const;

    // The pointer as the program moves it instead of the player's mouse (the UI
    // steps before a screenshot): from the next frame on it stands at `position`,
    // in the window's coordinates, with the left button down or up.
    // kPointerAway takes it off the window.
    void scriptPointer(const ImVec2& position, bool buttonDown);
    // The next frame turns the mouse wheel by this many notches where the pointer
    // stands (positive: up the page), as the player's wheel would.
    void scriptWheel(float notches);

    GLFWwindow* nativeWindow() const { return window; }
    ImGuiContext* uiContext() const { return context; }
    void framebufferSize(int& width, int& height) const;

private:
    struct ScriptedPointer {
        ImVec2 position;
        bool buttonDown = false;
    };

    HostPanes panes;
    std::optional<ScriptedPointer> scriptedPointer;
    float scriptedWheel = 0.0f;
    GLFWwindow* window = nullptr;
    ImGuiContext* context = nullptr;
};

} // namespace sandbox
