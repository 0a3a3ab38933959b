// Screenshots of the sandbox window: frames drawn off screen, read back with
// glReadPixels and written as a PNG file.
#pragma once

#include <filesystem>
#include <string>

#include "sandbox/window/SandboxWindow.h"

namespace sandbox {

// Frames drawn before the shot, so that windows, tab bars and scroll positions
// that Dear ImGui sizes from the previous frame have settled.
constexpr int kScreenshotFrames = 4;

// Draws the window's frames into an off-screen framebuffer of the window's size
// and writes the last one to `file`; false with `error` set when it cannot.
bool writeScreenshot(SandboxWindow& window, const std::filesystem::path& file, std::string& error);

} // namespace sandbox
