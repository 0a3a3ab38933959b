// The loader's changes to Dear ImGui 1.75 (third_party/imgui/loader.patch), in the
// copy the plug-in carries, built with the loader's configuration: its extra
// colour, set by no style function and without a name, and the item flags every
// window with a parent window starts with. The colour indexes and the layout
// sizes are checked when LoaderImGui.h compiles.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/HeadlessFrame.h"
#include "host/LoaderImGui.h"

namespace {

std::array<float, 4> rgba(const ImVec4& colour) {
    return {colour.x, colour.y, colour.z, colour.w};
}

TEST(LoaderPatch, TheExtraColourHasNoNameAndTheOthersKeepTheirs) {
    struct Case {
        ImGuiCol colour;
        const char* name;
    };
    const Case cases[] = {
        {ImGuiCol_Text, "Text"},
        {ImGuiCol_CheckMark, "CheckMark"},
        {ImGuiCol_SliderGrab, "SliderGrab"},
        {ImGuiCol_Button, "Button"},
        {ImGuiCol_ModalWindowDimBg, "ModalWindowDimBg"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(ImGui::GetStyleColorName(c.colour), c.name) << c.colour;
    }
    // Dear ImGui asserts on a colour it cannot name; where assertions are compiled
    // out, as in the library players get, it answers "Unknown".
#ifdef NDEBUG
    EXPECT_STREQ(ImGui::GetStyleColorName(ImGuiCol_RangeSliderBar), "Unknown");
#else
    EXPECT_DEATH(ImGui::GetStyleColorName(ImGuiCol_RangeSliderBar), "Assertion .0. failed");
#endif
}

TEST(LoaderPatch, NoStyleFunctionSetsTheExtraColour) {
    struct Case {
        const char* function;
        void (*apply)(ImGuiStyle*);
    };
    const Case cases[] = {
        {"StyleColorsDark", ImGui::StyleColorsDark},
        {"StyleColorsLight", ImGui::StyleColorsLight},
        {"StyleColorsClassic", ImGui::StyleColorsClassic},
    };
    const ImVec4 zero(0.0f, 0.0f, 0.0f, 0.0f);
    const ImVec4 mark(0.125f, 0.25f, 0.5f, 0.75f); // a colour no style function uses
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        ImGuiStyle style;
        c.apply(&style);
        EXPECT_EQ(rgba(style.Colors[ImGuiCol_RangeSliderBar]), rgba(zero));

        for (ImVec4& colour : style.Colors) {
            colour = mark;
        }
        c.apply(&style);
        for (int colour = 0; colour < ImGuiCol_COUNT; ++colour) {
            if (colour == ImGuiCol_RangeSliderBar) {
                EXPECT_EQ(rgba(style.Colors[colour]), rgba(mark)) << "the function set the extra colour";
            } else {
                EXPECT_NE(rgba(style.Colors[colour]), rgba(mark)) << "the function left colour " << colour;
            }
        }
    }

    HeadlessFrame frame;
    EXPECT_EQ(rgba(frame.context()->Style.Colors[ImGuiCol_RangeSliderBar]), rgba(zero)) << "a new context's style";
}

// What a window's item flags were as it began, read inside it.
struct ItemFlagsSeen {
    std::vector<ImGuiItemFlags> stack; // the window's item-flags stack, bottom first
    ImGuiItemFlags flags = -1;
    ImGuiItemFlags afterPushAndPop = -1; // after a push and its pop inside the window
};

void seeItemFlags(ItemFlagsSeen& seen) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    seen.stack.assign(window->DC.ItemFlagsStack.begin(), window->DC.ItemFlagsStack.end());
    seen.flags = window->DC.ItemFlags;
    ImGui::PushItemFlag(ImGuiItemFlags_ButtonRepeat, true);
    ImGui::PopItemFlag();
    seen.afterPushAndPop = window->DC.ItemFlags;
}

// Every window that has a parent window starts its item-flags stack with the
// parent's flags, even where they are the same as its own, so that a pop restores
// them; upstream pushes nothing there, and a pop leaves the defaults. In 1.75 a
// tooltip, like a top-level window, has no parent window.
TEST(LoaderPatch, AWindowWithAParentStartsWithTheParentsItemFlags) {
    enum class Kind { Child, Popup, Tooltip, TopLevel };
    struct Case {
        const char* window;
        Kind kind;
        ImGuiItemFlags parentFlags;
        bool hasParent;
    };
    const Case cases[] = {
        {"child", Kind::Child, ImGuiItemFlags_Default_, true},
        {"child of a disabled parent", Kind::Child, ImGuiItemFlags_Disabled, true},
        {"popup", Kind::Popup, ImGuiItemFlags_Default_, true},
        {"popup of a disabled parent", Kind::Popup, ImGuiItemFlags_Disabled, true},
        {"tooltip", Kind::Tooltip, ImGuiItemFlags_Default_, false},
        {"tooltip of a disabled parent", Kind::Tooltip, ImGuiItemFlags_Disabled, false},
        {"top-level window begun inside another", Kind::TopLevel, ImGuiItemFlags_Disabled, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ItemFlagsSeen seen;
        HeadlessFrame frame;
        // A popup opens in the frame that asks for it and appears in the next.
        frame.runFrames(
            [&] {
                const bool disabled = c.parentFlags != ImGuiItemFlags_Default_;
                if (disabled) {
                    ImGui::PushItemFlag(ImGuiItemFlags_Disabled, true);
                }
                switch (c.kind) {
                case Kind::Child:
                    ImGui::BeginChild("child");
                    seeItemFlags(seen);
                    ImGui::EndChild();
                    break;
                case Kind::Popup:
                    ImGui::OpenPopup("popup");
                    if (ImGui::BeginPopup("popup")) {
                        seeItemFlags(seen);
                        ImGui::EndPopup();
                    }
                    break;
                case Kind::Tooltip:
                    ImGui::BeginTooltip();
                    seeItemFlags(seen);
                    ImGui::EndTooltip();
                    break;
                case Kind::TopLevel:
                    ImGui::Begin("top level");
                    seeItemFlags(seen);
                    ImGui::End();
                    break;
                }
                if (disabled) {
                    ImGui::PopItemFlag();
                }
            },
            2);

        const ImGuiItemFlags inherited = c.hasParent ? c.parentFlags : ImGuiItemFlags_Default_;
        EXPECT_EQ(seen.flags, inherited);
        EXPECT_EQ(seen.stack, c.hasParent ? std::vector<ImGuiItemFlags>{c.parentFlags} : std::vector<ImGuiItemFlags>{});
        EXPECT_EQ(seen.afterPushAndPop, inherited);
    }
}

} // namespace
