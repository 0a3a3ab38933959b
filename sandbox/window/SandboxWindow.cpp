// Opening the window, its OpenGL context and Dear ImGui; the frame.
#include "sandbox/window/SandboxWindow.h"

#include <GLFW/glfw3.h>

#include "imgui.h"
#include "imgui_impl_glfw.h"
#include "imgui_impl_opengl3.h"

namespace sandbox {

namespace {

// Why the last GLFW call failed; GLFW reports only through this callback.
std::string lastGlfwError;

void rememberGlfwError(int /*code*/, const char* description) {
    lastGlfwError = description;
}

// A frame at least this often while idle keeps the text cursor blinking.
constexpr double kIdleFrameSeconds = 0.1;

} // namespace

SandboxWindow::SandboxWindow(PluginHost& host) : panes(host) {}

SandboxWindow::~SandboxWindow() {
    if (context) {
        ImGui::SetCurrentContext(context);
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
        ImGui::DestroyContext(context);
    }
    if (window) {
        glfwDestroyWindow(window);
    }
    // GLFW stays initialised until the process ends (a later window initialises it
    // again at no cost): glfwTerminate closes the X connection, upon which Mesa
    // unloads its driver without freeing what the driver allocated for drawing.
}

bool SandboxWindow::open(bool visible, std::string& error) {
    glfwSetErrorCallback(rememberGlfwError);
    lastGlfwError.clear();
    if (glfwInit() != GLFW_TRUE) {
        error = lastGlfwError;
        return false;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    window = glfwCreateWindow(kWindowWidth, kWindowHeight, "Gorvane sandbox", nullptr, nullptr);
    if (!window) {
        error = lastGlfwError;
        return false;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);

    context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    // Nothing of the layout is worth a file in the user's working folder.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init("#version 150");
    return true;
}

void SandboxWindow::frame() {
    ImGui::SetCurrentContext(context);
    glfwPollEvents();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    // After the backend, which has just read the real mouse into the same fields.
    ImGuiIO& io = ImGui::GetIO();
    if (scriptedPointer) {
        io.MousePos = scriptedPointer->position;
        io.MouseDown[ImGuiMouseButton_Left] = scriptedPointer->buttonDown;
    }
    io.MouseWheel += scriptedWheel;
    scriptedWheel = 0.0f;
    ImGui::NewFrame();
    panes.draw(ImGui::GetIO().DisplaySize);
    ImGui::Render();

    int width = 0;
    int height = 0;
    framebufferSize(width, height);
    glViewport(0, 0, width, height);
    const ImVec4 background = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    glClearColor(background.x, background.y, background.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glfwSwapBuffers(window);

    panes.runPendingInput();
}

void SandboxWindow::waitForInput() {
    glfwWaitEventsTimeout(kIdleFrameSeconds);
}

void SandboxWindow::scriptPointer(const ImVec2& position, bool buttonDown) {
    scriptedPointer = ScriptedPointer{position, buttonDown};
}

void SandboxWindow::scriptWheel(float notches) {
    scriptedWheel += notches;
}

bool SandboxWindow::closeRequested() const {
    return glfwWindowShouldClose(window) != 0;
}

void SandboxWindow::framebufferSize(int& width, int& height) const {
    glfwGetFramebufferSize(window, &width, &height);
}

} // namespace sandbox
