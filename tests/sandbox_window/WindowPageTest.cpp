// The sandbox window with the built Gorvane library loaded by the host, on a
// private Xvfb: the page that library draws, once it has the window's Dear ImGui
// context, appears in the window's own draw data; the console pane and the garage
// pane work through X input events.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <GLFW/glfw3.h>
#include <X11/keysym.h>

#include "tests/sandbox_window/DrawnPanes.h"
#include "tests/sandbox_window/FakeInput.h"
#include "tests/sandbox_window/PrivateDisplay.h"
#include "tests/support/SandboxSession.h"
#include "sandbox/window/SandboxWindow.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace {

// Frames are counted, never timed: each waits for input or a tenth of a second.
constexpr int kMaxFramesForInput = 100;

class WindowPage : public OnPrivateDisplay, public SandboxSession {
protected:
    // Loaded without forgetting what loading printed: the console pane shows it.
    void SetUp() override {
        ASSERT_TRUE(host.loadPlugin(library));
        std::string error;
        ASSERT_TRUE(window.open(true, error)) << error;
        // The player brings the window to the front, so keys reach it.
        glfwFocusWindow(window.nativeWindow());
        input = std::make_unique<FakeInput>();
        // As the window opens, the console's input line takes the keyboard.
        ASSERT_TRUE(framesUntil(inputLineActive));
    }

    // Whether a text field in this pane has the keyboard.
    static bool keyboardIn(const std::string& pane) {
        const ImGuiWindow* owner = ImGui::GetCurrentContext()->ActiveIdWindow;
        return ImGui::GetIO().WantTextInput && owner && std::string(owner->Name).rfind(pane, 0) == 0;
    }
    static bool inputLineActive() { return keyboardIn("Console"); }

    // The first run of exactly this text that the last frame drew into a window
    // whose name starts with `pane`.
    const DrawnText* findDrawn(const std::string& text, const std::string& pane) {
        texts = drawnTextOf(window);
        return ::findDrawn(texts, text, pane);
    }

    bool shows(const std::string& text, const std::string& pane) { return findDrawn(text, pane) != nullptr; }

    // Frames until the condition holds; false if it never does.
    bool framesUntil(const std::function<bool()>& condition) {
        for (int frame = 0; frame < kMaxFramesForInput; ++frame) {
            window.frame();
            if (condition()) {
                return true;
            }
            window.waitForInput();
        }
        return false;
    }

    // Types a line into the console pane's input line and presses Enter.
    void enterLine(const std::string& line) {
        // After a line was entered the input line takes the keyboard again.
        ASSERT_TRUE(framesUntil(inputLineActive));
        input->type(line);
        ASSERT_TRUE(framesUntil([&] { return shows(line, "Console"); })) << "typed text never showed: " << line;
        ASSERT_NO_FATAL_FAILURE(pressKey(XK_Return, GLFW_KEY_ENTER));
    }

    // Dear ImGui samples keys once a frame: the key stays down until a frame saw it.
    void pressKey(unsigned long keySymbol, int glfwKey) {
        input->key(keySymbol, true);
        const bool seen = framesUntil([&] { return ImGui::GetIO().KeysDown[glfwKey]; });
        input->key(keySymbol, false);
        ASSERT_TRUE(seen) << "key " << glfwKey << " never reached the window";
        window.frame();
    }

    void clickOn(const std::string& text, const std::string& pane) {
        window.frame();
        const DrawnText* drawn = findDrawn(text, pane);
        ASSERT_NE(drawn, nullptr) << text << " is not shown in " << pane;
        clickAt(drawn->rect.GetCenter());
    }

    // A point in the window's own coordinates, as Dear ImGui draws them.
    void clickAt(const ImVec2& point) {
        int left = 0;
        int top = 0;
        glfwGetWindowPos(window.nativeWindow(), &left, &top);
        input->moveTo(left + static_cast<int>(point.x), top + static_cast<int>(point.y));
        input->mouseButton(true);
        input->mouseButton(false);
    }

    // Replaces the garage's index text: a click into the field selects all of it,
    // Backspace empties it.
    void enterIndex(const std::string& text) {
        window.frame();
        const DrawnText* label = findDrawn("Preset index (0-based):", "Garage");
        ASSERT_NE(label, nullptr) << "the garage has no index field";
        // The field stands right of its label, on its line.
        clickAt(ImVec2(label->rect.Max.x + 3.0f * ImGui::GetStyle().ItemSpacing.x, label->rect.GetCenter().y));
        ASSERT_TRUE(framesUntil([] { return keyboardIn("Garage"); })) << "the index field never took the keyboard";
        ASSERT_NO_FATAL_FAILURE(pressKey(XK_BackSpace, GLFW_KEY_BACKSPACE));
        input->type(text);
        ASSERT_TRUE(framesUntil([&] { return text.empty() || shows(text, "Garage"); }))
            << "typed index never showed: " << text;
    }

    // Frames are counted, not waited for: the press and the release of a click
    // each reach Dear ImGui in a frame of their own, and the equip runs at the
    // end of the frame that saw the release.
    void clickOnEquipAndDrawItsFrames() {
        ASSERT_NO_FATAL_FAILURE(clickOn("Equip", "Garage"));
        for (int frame = 0; frame < 4; ++frame) {
            window.waitForInput();
            window.frame();
        }
    }

    sandbox::SandboxWindow window{host};
    std::unique_ptr<FakeInput> input;
    std::vector<DrawnText> texts;
};

TEST_F(WindowPage, PageOfTheLoadedLibraryIsDrawnIntoTheWindowsContext) {
    host.execute("gv_bind 0 FirstCode");
    host.execute("gv_bind 2 ThirdCode");
    host.execute("garage_equip 0");
    window.frame();
    window.frame();

    EXPECT_TRUE(shows("Gorvane", "Settings")) << "no tab named by panelName()";
    EXPECT_TRUE(shows("Bind BakkesMod item codes to garage presets", "Settings"));
    EXPECT_TRUE(shows("Preset 1 (Equipped)", "Settings/BindingsList"));
    EXPECT_TRUE(shows("Preset 3", "Settings/BindingsList"));
    EXPECT_FALSE(shows("No plug-in is loaded", "Settings"));
    EXPECT_TRUE(shows("Item Mod: enabled", "Garage"));
    EXPECT_TRUE(shows("FirstCode", "Garage"));
}

TEST_F(WindowPage, TypedLineRunsInTheConsoleAndIsEchoed) {
    ASSERT_NO_FATAL_FAILURE(enterLine("gv_bind 5 typedcode"));

    const std::vector<std::string>& output = host.consoleOutput();
    EXPECT_NE(std::find(output.begin(), output.end(), "> gv_bind 5 typedcode"), output.end());
    EXPECT_TRUE(framesUntil([&] { return shows("Preset 6", "Settings/BindingsList"); }));
    EXPECT_TRUE(shows("> gv_bind 5 typedcode", "Console"));
}

TEST_F(WindowPage, ReloadedLibraryDrawsIntoTheWindowAgain) {
    host.execute("gv_bind 1 KeptCode");
    ASSERT_NO_FATAL_FAILURE(enterLine("plugin unload"));
    ASSERT_TRUE(framesUntil([&] { return shows("No plug-in is loaded", "Settings"); }));

    ASSERT_NO_FATAL_FAILURE(enterLine(std::string("plugin load ") + GORVANE_PLUGIN_PATH));
    EXPECT_TRUE(framesUntil([&] { return shows("Preset 2", "Settings/BindingsList"); }))
        << "the reloaded library drew no page into the window";
}

TEST_F(WindowPage, GarageButtonEquipsThePreset) {
    host.execute("gv_bind 3 FourthCode");
    ASSERT_NO_FATAL_FAILURE(clickOn("Preset 4", "Garage"));

    EXPECT_TRUE(framesUntil([&] { return host.itemMod().code == "FourthCode"; }));
    EXPECT_TRUE(framesUntil([&] { return shows("Preset 4 (Equipped)", "Settings/BindingsList"); }));
    EXPECT_TRUE(shows("FourthCode", "Garage"));
}

TEST_F(WindowPage, ConsoleInputShowsItsHintOnlyWhileEmpty) {
    const std::string hint = "type a command, e.g. help";
    window.frame();
    const DrawnText* shown = findDrawn(hint, "Console");
    ASSERT_NE(shown, nullptr) << "the empty input line shows no hint";
    EXPECT_EQ(shown->colour, ImGui::GetColorU32(ImGuiCol_TextDisabled));

    input->type("gv");
    ASSERT_TRUE(framesUntil([&] { return shows("gv", "Console"); }));
    EXPECT_FALSE(shows(hint, "Console"));
}

TEST_F(WindowPage, GarageButtonGivesTheKeyboardBackToTheConsole) {
    host.execute("gv_bind 3 FourthCode");
    ASSERT_NO_FATAL_FAILURE(clickOn("Preset 4", "Garage"));
    ASSERT_TRUE(framesUntil([&] { return host.itemMod().code == "FourthCode"; }));

    // Typed after the click, without clicking back into the console.
    ASSERT_NO_FATAL_FAILURE(enterLine("gv_list"));
    const std::vector<std::string>& output = host.consoleOutput();
    EXPECT_NE(std::find(output.begin(), output.end(), "> gv_list"), output.end());
    EXPECT_NE(std::find(output.begin(), output.end(), "Slot 3 -> FourthCode"), output.end());
}

TEST_F(WindowPage, PagesOwnTextFieldKeepsTheKeyboard) {
    // The new binding's preset number field, which shows 1 at load.
    ASSERT_NO_FATAL_FAILURE(clickOn("1", "Settings"));
    ASSERT_TRUE(framesUntil([] { return keyboardIn("Settings"); }));
    input->type("25");

    ASSERT_TRUE(framesUntil([&] { return shows("25", "Settings"); })) << "typing after the click was lost";
    EXPECT_FALSE(shows("25", "Console"));
    EXPECT_TRUE(keyboardIn("Settings"));
}

// The game reports any signed 32-bit index; the field takes each one the
// garage_equip command takes, and the equip applies the code bound to it.
TEST_F(WindowPage, EquipByIndexTakesTheWholeSigned32BitRange) {
    struct Case {
        std::string index;
        std::string code;
    };
    const Case cases[] = {
        {"-7", "NegativeCode"},        {"10", "PastTheButtonsCode"}, {"2147483647", "HighestCode"},
        {"-2147483648", "LowestCode"}, {"0", "FirstCode"},
    };
    for (const Case& c : cases) {
        host.execute("gv_bind " + c.index + " " + c.code);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_NO_FATAL_FAILURE(enterIndex(c.index));
        host.clearConsoleOutput();
        ASSERT_NO_FATAL_FAILURE(clickOn("Equip", "Garage"));

        ASSERT_TRUE(framesUntil([&] { return host.itemMod().code == c.code; }));
        EXPECT_EQ(host.consoleOutput(), (std::vector<std::string>{"Item Mod code set: " + c.code, "Item Mod enabled"}));
        // Equip is a garage button: the keyboard goes back to the console.
        EXPECT_TRUE(framesUntil(inputLineActive));
    }
}

// Text that is no 32-bit index (one past either end, a fraction, a sign alone,
// nothing) equips nothing: the button is disabled and says why.
TEST_F(WindowPage, EquipByIndexRefusesTextThatIsNoIndex) {
    // What such text could be misread as, each bound, so a misread equip shows.
    for (const char* line : {"gv_bind -2147483648 Wrapped", "gv_bind 2147483647 Clamped", "gv_bind 1 Truncated",
                             "gv_bind 0 Zero", "gv_bind 3 Valid"}) {
        host.execute(line);
    }
    for (const std::string index : {"2147483648", "-2147483649", "1.5", "-", ""}) {
        SCOPED_TRACE(index);
        ASSERT_NO_FATAL_FAILURE(enterIndex(index));
        ASSERT_TRUE(
            framesUntil([&] { return shows("An index is a whole number from -2147483648 to 2147483647", "Garage"); }));
        ASSERT_NO_FATAL_FAILURE(clickOnEquipAndDrawItsFrames());
        EXPECT_EQ(host.gameCommands(), std::vector<std::string>{});
    }

    // The same click and frames with a valid index do equip.
    ASSERT_NO_FATAL_FAILURE(enterIndex("3"));
    EXPECT_FALSE(shows("An index is a whole number from -2147483648 to 2147483647", "Garage"));
    ASSERT_NO_FATAL_FAILURE(clickOnEquipAndDrawItsFrames());
    EXPECT_EQ(host.itemMod().code, "Valid");
}

} // namespace
