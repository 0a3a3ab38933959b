// Reading a sandbox window's drawn text for the window suites.
#include "tests/sandbox_window/DrawnPanes.h"

#include "imgui.h"

std::vector<DrawnText> drawnTextOf(const sandbox::SandboxWindow& window) {
    // ImGui's getters read whichever context is current, so this comes before both of them.
    ImGui::SetCurrentContext(window.uiContext());
    return readDrawnText(*ImGui::GetDrawData(), *ImGui::GetIO().Fonts->Fonts[0]);
}

const DrawnText* findDrawn(const std::vector<DrawnText>& texts, const std::string& text,
                           const std::string& windowPrefix) {
    for (const DrawnText& drawn : texts) {
        // Searching backwards from position 0 can match only at the start, so "Settings" accepts
        // "Settings/..." and an empty prefix accepts any window.
        if (drawn.text == text && drawn.window.rfind(windowPrefix, 0) == 0) {
            return &drawn;
        }
    }
    return nullptr;
}
