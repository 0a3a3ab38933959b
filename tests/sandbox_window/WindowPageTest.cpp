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

#include "DrawnText.h"
#include "FakeInput.h"
#include "HeadlessDisplay.h"
#include "SandboxSession.h"
#include "SandboxWindow.h"
#include "imgui.h"

namespace {

// Frames are counted, never timed: each waits for input or a tenth of a second.
constexpr int kMaxFramesForInput = 100;

class WindowPage : public ::testing::Test, public SandboxSession {
protected:
    // One X server for the suite; each test opens its own window on it.
    static void SetUpTestSuite() {
        display = std::make_unique<sandbox::HeadlessDisplay>();
        std::string error;
        ASSERT_TRUE(display->start(sandbox::kWindowWidth, sandbox::kWindowHeight, error)) << error;
    }
    static void TearDownTestSuite() { display.reset(); }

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

    static bool inputLineActive() { return ImGui::GetIO().WantTextInput; }

    // The first run of exactly this text that the last frame drew into a window
    // whose name starts with `pane`.
    const DrawnText* findDrawn(const std::string& text, const std::string& pane) {
        ImGui::SetCurrentContext(window.uiContext());
        texts = readDrawnText(*ImGui::GetDrawData(), *ImGui::GetIO().Fonts->Fonts[0]);
        for (const DrawnText& drawn : texts) {
            if (drawn.text == text && drawn.window.rfind(pane, 0) == 0) {
                return &drawn;
            }
        }
        return nullptr;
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
        // Dear ImGui samples keys once a frame: Enter stays down until a frame saw it.
        input->key(XK_Return, true);
        const bool seen = framesUntil([] { return ImGui::GetIO().KeysDown[GLFW_KEY_ENTER]; });
        input->key(XK_Return, false);
        ASSERT_TRUE(seen) << "Enter never reached the window";
        window.frame();
    }

    void clickOn(const std::string& text, const std::string& pane) {
        window.frame();
        const DrawnText* drawn = findDrawn(text, pane);
        ASSERT_NE(drawn, nullptr) << text << " is not shown in " << pane;
        int left = 0;
        int top = 0;
        glfwGetWindowPos(window.nativeWindow(), &left, &top);
        const ImVec2 centre = drawn->rect.GetCenter();
        input->moveTo(left + static_cast<int>(centre.x), top + static_cast<int>(centre.y));
        input->mouseButton(true);
        input->mouseButton(false);
    }

    static std::unique_ptr<sandbox::HeadlessDisplay> display;
    sandbox::SandboxWindow window{host};
    std::unique_ptr<FakeInput> input;
    std::vector<DrawnText> texts;
};

std::unique_ptr<sandbox::HeadlessDisplay> WindowPage::display;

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

} // namespace
