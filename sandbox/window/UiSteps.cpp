// Finding a step's text on the drawn page, and the pointer's frames that act on it.
#include "sandbox/window/UiSteps.h"

#include <cstring>

#include "sandbox/drawntext/DrawnText.h"
#include "sandbox/window/HostPanes.h"
#include "imgui.h"

namespace sandbox {

namespace {

// Frames drawn before the page is read: a window just opened stays hidden on its
// first frame and its tab bar picks the page's tab on the next; what the step
// before opened lays out over the frames after the click.
constexpr int kSettleFrames = 3;

bool inSettingsPane(const std::string& windowName) {
    const std::size_t length = std::strlen(kSettingsPaneName);
    return windowName.compare(0, length, kSettingsPaneName) == 0 &&
           (windowName.size() == length || windowName[length] == '/');
}

// The centre of the topmost run of exactly this text on the settings pane, read
// from the last frame's draw data.
bool findOnPage(const std::string& text, ImVec2& centre) {
    const std::vector<DrawnText> texts = readDrawnText(*ImGui::GetDrawData(), *ImGui::GetIO().Fonts->Fonts[0]);
    for (const DrawnText& drawn : texts) {
        if (drawn.text == text && inSettingsPane(drawn.window)) {
            centre = drawn.rect.GetCenter();
            return true;
        }
    }
    return false;
}

// One frame with the pointer standing there.
void frameWithPointer(SandboxWindow& window, const ImVec2& position, bool buttonDown) {
    window.scriptPointer(position, buttonDown);
    window.frame();
}

} // namespace

bool runUiSteps(SandboxWindow& window, const std::vector<UiStep>& steps, std::string& error) {
    for (const UiStep& step : steps) {
        for (int frame = 0; frame < kSettleFrames; ++frame) {
            window.frame();
        }
        ImVec2 centre;
        if (!findOnPage(step.text, centre)) {
            error = "UI step \"" + step.given + "\" found no \"" + step.text + "\" on the settings page";
            return false;
        }
        // Over the item first, so that it is hovered before the button goes down.
        frameWithPointer(window, centre, false);
        if (step.action == UiStep::Press) {
            frameWithPointer(window, centre, true);
            frameWithPointer(window, centre, false);
            // Off the page again: the picture shows what the click did, not a hovered item.
            window.scriptPointer(kPointerAway, false);
        }
    }
    return true;
}

} // namespace sandbox
