// gorvane-sandbox's window and screenshot modes.
#pragma once

#include <filesystem>
#include <string>

#include <vector>

#include "sandbox/program/PluginHost.h"
#include "sandbox/program/ProgramOptions.h"

namespace sandbox {

// Shows the window until the player closes it; false with `error` set when it
// cannot open, e.g. for want of a display.
bool runWindow(PluginHost& host, std::string& error);

// Takes the UI steps on the window, then writes a PNG of it, drawn on a private
// Xvfb when no display is present; false with `error` set when a step finds
// nothing to act on or the picture cannot be taken.
bool takeScreenshot(PluginHost& host, const std::filesystem::path& file, const std::vector<UiStep>& uiSteps,
                    std::string& error);

} // namespace sandbox
