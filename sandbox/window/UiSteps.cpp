// Finding a step's text on the drawn page, scrolling to it when it is out of
// sight, and the pointer's frames that act on it.
#include "sandbox/window/UiSteps.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "sandbox/drawntext/DrawnText.h"
#include "sandbox/window/HostPanes.h"
#include "imgui.h"

namespace sandbox {

namespace {

// Frames drawn before the page is read: a window just opened stays hidden on its
// first frame and its tab bar picks the page's tab on the next; what the step
// before opened lays out over the frames after the click.
constexpr int kSettleFrames = 3;
// A notch scrolls five lines of text; a page that still moves after this many
// notches one way is never at its end (it changes on its own), so the search ends.
constexpr int kMostNotchesOneWay = 1000;

bool inSettingsPane(const std::string& windowName) {
    const std::size_t length = std::strlen(kSettingsPaneName);
    return windowName.compare(0, length, kSettingsPaneName) == 0 &&
           (windowName.size() == length || windowName[length] == '/');
}

// The settings pane's texts in the last frame's draw data, in draw order.
std::vector<DrawnText> drawnOnPage() {
    std::vector<DrawnText> texts = readDrawnText(*ImGui::GetDrawData(), *ImGui::GetIO().Fonts->Fonts[0]);
    std::vector<DrawnText> onPage;
    for (DrawnText& drawn : texts) {
        if (inSettingsPane(drawn.window)) {
            onPage.push_back(std::move(drawn));
        }
    }
    return onPage;
}

// The centre of the topmost run of exactly this text.
bool findIn(const std::vector<DrawnText>& texts, const std::string& text, ImVec2& centre) {
    for (const DrawnText& drawn : texts) {
        if (drawn.text == text) {
            centre = drawn.rect.GetCenter();
            return true;
        }
    }
    return false;
}

// Whether one window of the page shows the same texts at the same places in both:
// a scroll that moved nothing has reached its end.
bool sameInWindow(const std::vector<DrawnText>& a, const std::vector<DrawnText>& b, const std::string& window) {
    auto next = [&window](const std::vector<DrawnText>& texts, std::size_t& at) {
        while (at < texts.size() && texts[at].window != window) {
            ++at;
        }
        return at < texts.size() ? &texts[at++] : nullptr;
    };
    std::size_t atA = 0;
    std::size_t atB = 0;
    for (;;) {
        const DrawnText* x = next(a, atA);
        const DrawnText* y = next(b, atB);
        if (x == nullptr || y == nullptr) {
            return x == y;
        }
        if (x->text != y->text || x->position.x != y->position.x || x->position.y != y->position.y) {
            return false;
        }
    }
}

// Turns the wheel a notch a frame with the pointer on `where`, as far as the part
// of the page under it scrolls this way, until the text shows.
bool scrollUntilShown(SandboxWindow& window, const DrawnText& where, float notch, const std::string& text,
                      ImVec2& centre) {
    std::vector<DrawnText> before = drawnOnPage();
    for (int turned = 0; turned < kMostNotchesOneWay; ++turned) {
        window.scriptPointer(where.rect.GetCenter(), false);
        window.scriptWheel(notch);
        window.frame();
        std::vector<DrawnText> after = drawnOnPage();
        if (findIn(after, text, centre)) {
            return true;
        }
        if (sameInWindow(before, after, where.window)) {
            return false;
        }
        before = std::move(after);
    }
    return false;
}

// The text on the page as drawn, or, when it is out of sight, after scrolling each
// scrolling part of the page (the list of bindings, the pane) down, then up, as
// a player looks for it.
bool findOnPage(SandboxWindow& window, const std::string& text, ImVec2& centre) {
    const std::vector<DrawnText> texts = drawnOnPage();
    if (findIn(texts, text, centre)) {
        return true;
    }
    std::vector<std::string> scrolled;
    for (const DrawnText& where : texts) {
        bool seen = false;
        for (const std::string& name : scrolled) {
            seen = seen || name == where.window;
        }
        if (seen) {
            continue;
        }
        scrolled.push_back(where.window);
        if (scrollUntilShown(window, where, -1.0f, text, centre) ||
            scrollUntilShown(window, where, 1.0f, text, centre)) {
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
        if (!findOnPage(window, step.text, centre)) {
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
