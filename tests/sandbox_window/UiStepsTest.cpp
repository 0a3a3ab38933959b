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

// Sixty bindings fill the list far beyond its height: a step finds a header out of
// sight by turning the wheel over the list, down to the last and back up again.
TEST_F(UiSteps, StepScrollsTheListToAHeaderOutOfSight) {
    struct Case {
        const char* what;
        std::vector<UiStep> steps;
        std::string shown;
        std::string window;
        std::string gone; // the header at the list's other end, scrolled out of sight
    };
    // The form of the last header opens below the list's edge: the hover scrolls to its code.
    const Case cases[] = {
        {"the last header, far below",
         {press("Preset 60", "open"), hover("CodeOfSlot59")},
         "CodeOfSlot59",
         "##Tooltip",
         "Preset 1"},
        {"back up to the first",
         {press("Preset 60", "open"), press("Preset 1", "open")},
         "CodeOfSlot0",
         "Settings/",
         "Preset 60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SandboxSession session;
        session.load();
        std::vector<std::string> lines;
        for (int slot = 0; slot < 60; ++slot) {
            lines.push_back("gv_bind " + std::to_string(slot) + " CodeOfSlot" + std::to_string(slot));
        }
        session.run(lines);
        sandbox::SandboxWindow window(session.host);
        std::string error;
        ASSERT_TRUE(window.open(false, error)) << error;
        for (int frame = 0; frame < kFramesAfterSteps; ++frame) {
            window.frame();
        }
        ASSERT_EQ(findDrawn(drawnTextOf(window), "Preset 60", "Settings/"), nullptr) << "out of sight at first";

        ASSERT_TRUE(sandbox::runUiSteps(window, c.steps, error)) << error;
        for (int frame = 0; frame < kFramesAfterSteps; ++frame) {
            window.frame();
        }
        const std::vector<DrawnText> drawn = drawnTextOf(window);
        EXPECT_NE(findDrawn(drawn, c.shown, c.window), nullptr);
        EXPECT_EQ(findDrawn(drawn, c.gone, "Settings/"), nullptr);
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
