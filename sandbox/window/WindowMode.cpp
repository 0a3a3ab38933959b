// The window and screenshot modes of gorvane-sandbox.
#include "sandbox/window/WindowMode.h"

#include "sandbox/window/HeadlessDisplay.h"
#include "sandbox/window/SandboxWindow.h"
#include "sandbox/window/Screenshot.h"
#include "sandbox/window/UiSteps.h"

namespace sandbox {

// Unlike takeScreenshot, this starts no server of its own: a window there would be seen by nobody.
bool runWindow(PluginHost& host, std::string& error) {
    if (!displayPresent()) {
        error = "no display";
        return false;
    }
    SandboxWindow window(host);
    if (!window.open(true, error)) {
        return false;
    }
    while (!window.closeRequested()) {
        // Drawn before the wait, so the window is never blank at first. What a command changed
        // shows on the next frame, at most about a tenth of a second later.
        window.frame();
        window.waitForInput();
    }
    return true;
}

bool takeScreenshot(PluginHost& host, const std::filesystem::path& file, const std::vector<UiStep>& uiSteps,
                    std::string& error) {
    // Declared before the window, so it is destroyed after it: the server must outlive its client.
    HeadlessDisplay headless;
    if (!displayPresent() && !headless.start(kWindowWidth, kWindowHeight, error)) {
        return false;
    }
    SandboxWindow window(host);
    return window.open(false, error) && runUiSteps(window, uiSteps, error) && writeScreenshot(window, file, error);
}

} // namespace sandbox
