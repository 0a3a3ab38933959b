// The UI driver against small pages drawn by the test itself: what it records,
// reads and does must be what Dear ImGui did.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "tests/support/UiDriver.h"

namespace {

// A std::array compares element by element with ==, so one EXPECT_EQ can check a whole colour.
std::array<float, 4> rgba(const ImVec4& colour) {
    return {colour.x, colour.y, colour.z, colour.w};
}

} // namespace

TEST(UiDriver, ClickPressesTheButtonOfTheGivenScopeOnce) {
    int presses[2] = {};
    UiDriver driver([&] {
        for (int scope = 0; scope < 2; ++scope) {
            // Both buttons carry the label "Go", so only the pushed 0 or 1 gives them different
            // identities and lets click() choose between them.
            ImGui::PushID(scope);
            if (ImGui::Button("Go")) {
                ++presses[scope];
            }
            ImGui::PopID();
        }
    });
    driver.frame();
    EXPECT_EQ(driver.find("Go"), nullptr) << "both buttons live inside a pushed identity";

    // The count is checked with no frame() in between, so click() must itself run the frames in
    // which Dear ImGui sees the press and the release.
    driver.click("Go", IdScope().push(1));
    EXPECT_EQ(presses[0], 0);
    EXPECT_EQ(presses[1], 1);
    driver.click("Go", IdScope().push(1));
    EXPECT_EQ(presses[1], 2) << "a second click on the same spot is a click, not a double-click";
}

TEST(UiDriver, RecordsTheStyleColoursInForceWhenAnItemIsAdded) {
    const ImVec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    UiDriver driver([&] {
        // The colour is popped again before "Plain" is added. Reading the context's style after
        // the frame would give the default for both buttons, so the driver has to keep a copy of
        // the colours with each item.
        ImGui::PushStyleColor(ImGuiCol_Button, red);
        ImGui::Button("Tinted");
        ImGui::PopStyleColor();
        ImGui::Button("Plain");
    });
    driver.frame();
    EXPECT_EQ(rgba(driver.item("Tinted").colours[ImGuiCol_Button]), rgba(red));
    EXPECT_EQ(rgba(driver.item("Plain").colours[ImGuiCol_Button]),
              rgba(driver.context()->Style.Colors[ImGuiCol_Button]));
}

TEST(UiDriver, ReadsDrawnTextWithItsColourAndBlanks) {
    const ImVec4 green(0.3f, 1.0f, 0.3f, 1.0f);
    UiDriver driver([&] {
        ImGui::Text("Two  blanks here");
        // The text goes through "%s" as data, so its own percent signs are drawn as they stand and
        // the run to find is exactly "100% %s".
        ImGui::TextColored(green, "%s", "100% %s");
    });
    driver.frame();
    const DrawnText* plain = driver.findText("Two  blanks here");
    ASSERT_NE(plain, nullptr);
    // Drawn vertices hold colours packed into 32 bits, so the style's four floats are packed the
    // same way before they are compared.
    EXPECT_EQ(plain->colour, ImGui::ColorConvertFloat4ToU32(driver.context()->Style.Colors[ImGuiCol_Text]));
    const DrawnText* coloured = driver.findText("100% %s");
    ASSERT_NE(coloured, nullptr);
    EXPECT_EQ(coloured->colour, ImGui::ColorConvertFloat4ToU32(green));
    EXPECT_EQ(driver.findText("Two"), nullptr) << "a run is matched whole";
}

TEST(UiDriver, TypesIntoTheClickedFieldAndReadsItBack) {
    char buffer[16] = "";
    bool ticked = false;
    UiDriver driver([&] {
        ImGui::InputText("##field", buffer, sizeof buffer);
        ImGui::Checkbox("Tick", &ticked);
    });
    driver.frame();
    // Typed characters go to the active field only, so the click has to come before type().
    driver.click("##field");
    driver.type("abc");
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(driver.editedText(), "abc");

    // Enter ends the editing. With no active field editedText() throws, and the content is read
    // from the text drawn inside the field's rectangle instead.
    driver.press(ImGuiKey_Enter);
    EXPECT_THROW(driver.editedText(), std::runtime_error);
    EXPECT_EQ(driver.textWithin(driver.item("##field").rect), "abc");

    EXPECT_FALSE(driver.item("Tick").checked());
    driver.click("Tick");
    EXPECT_TRUE(ticked);
    // The item is looked up again after the click, so that the state read belongs to the latest
    // frame.
    EXPECT_TRUE(driver.item("Tick").checked());
}

TEST(UiDriver, WheelScrollsTheRegionUnderTheMouseANotchAFrame) {
    UiDriver driver([] {
        // Fifty buttons are far taller than the region's 100 pixels, so there is something to
        // scroll; "below" stands outside it as the control.
        ImGui::BeginChild("region", ImVec2(0, 100), true);
        for (int line = 0; line < 50; ++line) {
            ImGui::PushID(line);
            ImGui::Button("line");
            ImGui::PopID();
        }
        ImGui::EndChild();
        ImGui::Button("below");
    });
    driver.frame();
    const float top = driver.item("line", IdScope().push(0)).rect.Min.y;
    // The wheel acts on the window under the mouse, so the mouse must rest on a line that is
    // visible before any scrolling.
    driver.moveMouse(driver.item("line", IdScope().push(2)).rect.GetCenter());
    driver.wheel(-1.0f);
    // Dear ImGui's notch: five lines of text, less than two thirds of this region.
    const float notch = 5 * driver.context()->FontSize;
    EXPECT_EQ(driver.item("line", IdScope().push(0)).rect.Min.y, top - notch);
    const float below = driver.item("below").rect.Min.y;
    driver.frame();
    EXPECT_EQ(driver.item("line", IdScope().push(0)).rect.Min.y, top - notch) << "one notch, one scroll";
    driver.wheel(1.0f);
    EXPECT_EQ(driver.item("line", IdScope().push(0)).rect.Min.y, top);
    EXPECT_EQ(driver.item("below").rect.Min.y, below) << "only the region under the mouse scrolls";
}

TEST(UiDriver, FailedAssertionFailsTheTestAndTheNextFrameRuns) {
    struct Case {
        const char* fault;
        // The cases' lambdas capture nothing, so they convert to a plain function pointer.
        void (*unbalanced)();
        const char* message;
    };
    const Case cases[] = {
        {"push without pop", [] { ImGui::PushStyleColor(ImGuiCol_Text, ImVec4()); },
         "PushStyleColor/PopStyleColor Mismatch"},
        {"pop without push", [] { ImGui::PopStyleColor(); }, "Size > 0"},
        {"PopID without PushID", [] { ImGui::PopID(); }, "PushID/PopID or TreeNode/TreePop Mismatch"},
        {"BeginChild without EndChild", [] { ImGui::BeginChild("child"); }, "Must call EndChild() and not End()!"},
        {"push without pop in a child",
         [] {
             ImGui::BeginChild("child");
             // This push falls between BeginChild and EndChild, so the mismatch is the child's own
             // and is found when the child ends, not at the end of the page's window.
             ImGui::PushStyleColor(ImGuiCol_Text, ImVec4());
             ImGui::EndChild();
         },
         "PushStyleColor/PopStyleColor Mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Declared before the driver because the page captures it by reference; changing it later
        // switches the fault off without building a new driver or context.
        bool faulty = true;
        UiDriver driver([&] {
            // In a child window: what a failed EndChild() left behind must not
            // fail the next one.
            ImGui::BeginChild("healthy");
            ImGui::Text("after");
            ImGui::EndChild();
            if (faulty) {
                c.unbalanced();
            }
        });
        // The macro wants exactly one non-fatal failure whose text contains the message, so a
        // fault that set off a second failure would not pass.
        EXPECT_NONFATAL_FAILURE(driver.frame(), c.message);
        faulty = false;
        // Run outside the macro on the same driver: anything the faulty frame left unbalanced
        // would fail the test here.
        driver.frame();
        EXPECT_NE(driver.findText("after"), nullptr);
    }
}
