// gorvane-sandbox's window and screenshot modes.
#pragma once

#include <filesystem>
#include <string>

#include "PluginHost.h"

namespace sandbox {

// Shows the window until the player closes it; false with `error` set when it
// cannot open, e.g. for want of a display.
bool runWindow(PluginHost& host, std::string& error);

// Writes a PNG of the window as it stands, drawn on a private Xvfb when no
// display is present; false with `error` set when it cannot.
bool takeScreenshot(PluginHost& host, const std::filesystem::path& file, std::string& error);

} // namespace sandbox
