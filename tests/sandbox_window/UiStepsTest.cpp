// The UI steps a screenshot takes first, on the built Gorvane library's page in a
// hidden window on a private Xvfb, as --screenshot draws it: each step acts on
// the text the page drew, and a step whose text is not on the page fails.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/sandbox_window/DrawnPanes.h"
#include "tests/sandbox_window/PrivateDisplay.h"
#include "tests/support/SandboxSession.h"
#include "sandbox/window/SandboxWindow.h"
#include "sandbox/window/UiSteps.h"

namespace {

using sandbox::UiStep;

// Frames drawn after the steps, as a screenshot draws them before its picture.
constexpr int kFramesAfterSteps = 2;

class UiSteps : public OnPrivateDisplay {};

UiStep press(const std::string& text, const std::string& verb = "press") {
    return UiStep{UiStep::Press, text, verb + " " + text};
}

UiStep hover(const std::string& text) {
    return UiStep{UiStep::Hover, text, "hover " + text};
}

// Each case on a fresh page: a new plug-in object and a new window, whose headers
// all start closed.
TEST_F(UiSteps, EachStepActsOnTheTextThePageDrew) {
    struct Case {
        const char* what;
        std::vector<UiStep> steps;
        std::string shown; // drawn only once the steps have acted
        std::string window;
    };
    const Case cases[] = {
        {"a header opens in view mode", {press("Preset 3", "open")}, "ThirdCode", "Settings/"},
        {"the equipped preset's header opens", {press("Preset 5 (Equipped)", "open")}, "FifthCode", "Settings/"},
        {"Edit in the opened header", {press("Preset 3", "open"), press("Edit")}, "Edit BakkesMod Code:", "Settings/"},
        {"Help opens", {press("Help", "open")}, "How to use:", "Settings"},
        {"the code's tooltip", {press("Preset 3", "open"), hover("ThirdCode")}, "ThirdCode", "##Tooltip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SandboxSession session;
        session.load();
        session.run({"gv_bind 2 ThirdCode", "gv_bind 4 FifthCode", "garage_equip 4"});
        sandbox::SandboxWindow window(session.host);
        std::string error;
        ASSERT_TRUE(window.open(false, error)) << error;
        for (int frame = 0; frame < kFramesAfterSteps; ++frame) {
            window.frame();
        }
        ASSERT_EQ(findDrawn(drawnTextOf(window), c.shown, c.window), nullptr) << "shown before any step";

        ASSERT_TRUE(sandbox::runUiSteps(window, c.steps, error)) << error;
        for (int frame = 0; frame < kFramesAfterSteps; ++frame) {
            window.frame();
        }
        EXPECT_NE(findDrawn(drawnTextOf(window), c.shown, c.window), nullptr);
    }
}

// Only the settings page counts: "Preset 1" and "Equip" are the garage's buttons.
TEST_F(UiSteps, StepWhoseTextThePageDoesNotShowFails) {
    struct Case {
        std::vector<UiStep> steps;
        std::string error;
    };
    const Case cases[] = {
        {{press("Edit")}, "UI step \"press Edit\" found no \"Edit\" on the settings page"},
        {{press("Preset 1", "open")}, "UI step \"open Preset 1\" found no \"Preset 1\" on the settings page"},
        {{press("Equip")}, "UI step \"press Equip\" found no \"Equip\" on the settings page"},
        {{hover("Preset")}, "UI step \"hover Preset\" found no \"Preset\" on the settings page"},
        {{press("Preset 3", "open"), press("Save")}, "UI step \"press Save\" found no \"Save\" on the settings page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        SandboxSession session;
        session.load();
        session.run({"gv_bind 2 ThirdCode"});
        sandbox::SandboxWindow window(session.host);
        std::string error;
        ASSERT_TRUE(window.open(false, error)) << error;
        EXPECT_FALSE(sandbox::runUiSteps(window, c.steps, error));
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
