// UI steps before a screenshot: clicks and hovers on the settings page, found by
// the text the page drew, as a player finds them. The shipped plug-in has no test
// hooks, so the drawn text is all there is to go by.
#pragma once

#include <string>
#include <vector>

#include "sandbox/program/ProgramOptions.h"
#include "sandbox/window/SandboxWindow.h"

namespace sandbox {

// Takes each step on the window's settings pane in order, drawing the frames each
// needs; false with `error` set at the first step whose text the page does not show.
bool runUiSteps(SandboxWindow& window, const std::vector<UiStep>& steps, std::string& error);

} // namespace sandbox
