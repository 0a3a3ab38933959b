// The text a sandbox window's last frame drew, read with the sandbox's own
// drawn-text reader, and where a text stands in it.
#pragma once

#include <string>
#include <vector>

#include "sandbox/drawntext/DrawnText.h"
#include "sandbox/window/SandboxWindow.h"

// Every run the window's last frame drew; makes the window's context current.
std::vector<DrawnText> drawnTextOf(const sandbox::SandboxWindow& window);

// The first run of exactly this text drawn into a window whose name starts with
// `windowPrefix`; null when there is none.
const DrawnText* findDrawn(const std::vector<DrawnText>& texts, const std::string& text,
                           const std::string& windowPrefix);
