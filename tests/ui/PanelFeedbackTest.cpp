// What the page says about a press and an apply: "Add Binding" about to replace
// a code, a press without a code, a code that will never be applied (under the
// form and in its view form), the last apply and switching off under "Currently
// equipped", and gv_verbose's checkbox.
#include "tests/ui/PanelTest.h"

namespace {

// The driver reports each drawn text with its colour already packed into an ImU32, so the float
// colour is packed the same way before comparing: 0.3 becomes 77 of 255, giving channels 255, 77,
// 77, 255.
ImU32 warningColour() {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(1.0f, 0.3f, 0.3f, 1.0f));
}

// Presets are numbered from one and slots from zero, so this line belongs to the code bound by
// gv_bind 0.
const char* const kWillReplace = "Preset 1 already has a code: 'Add Binding' will replace it.";
const char* const kAskForCode = "Nothing added: enter a BakkesMod code, then click 'Add Binding'.";
const char* const kSwitchingOff = "Switching is off: equipping a preset applies nothing.";
// Serves both as the window argument of findText, to look inside the list, and as the prefix
// pageText uses to leave the list out.
const char* const kList = "Host settings/BindingsList";

} // namespace

class PanelFeedback : public PanelTest {
protected:
    // Read from the live style rather than written as numbers, so the tests still hold if the
    // theme's disabled grey changes.
    ImU32 hintColour() const {
        return ImGui::ColorConvertFloat4ToU32(driver.context()->Style.Colors[ImGuiCol_TextDisabled]);
    }

    // The click gives the field focus, without which the typed characters would not reach it.
    // Nothing is cleared first, so a caller that needs an exact code must start from an empty
    // field.
    void typeCode(const char* code) {
        driver.click("##newcode");
        driver.type(code);
    }

    // The text drawn outside the bindings list (a child window: its name is the list's
    // path and a suffix): the form's and the status lines.
    const DrawnText* pageText(std::string_view text) const {
        for (const DrawnText& drawn : driver.texts()) {
            // rfind with position 0 can match only at the start, so this is a prefix test. A plain
            // comparison with kList would miss the child window, whose name carries a suffix.
            if (drawn.text == text && drawn.window.rfind(kList, 0) != 0) {
                return &drawn;
            }
        }
        return nullptr;
    }
};

TEST_F(PanelFeedback, BeforeAPressSaysThatAddWillReplaceTheChosenPresetsCode) {
    EXPECT_EQ(driver.findText(kWillReplace), nullptr) << "Preset 1 has no code yet";
    console({"gv_bind 0 abc"});
    EXPECT_EQ(driver.findText(kWillReplace), nullptr) << "an empty field adds nothing, so it replaces nothing";
    typeCode("new");
    driver.frame();
    const DrawnText* line = driver.findText(kWillReplace);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->colour, hintColour());
    EXPECT_LT(line->rect.Min.y, driver.item("Add Binding").rect.Min.y) << "said before the press";

    // The code field still holds "new" here, so only the choice of preset can make the line go.
    driver.click("##newslot");
    driver.type("2");
    driver.press(ImGuiKey_Enter);
    driver.frame();
    EXPECT_EQ(driver.findText(kWillReplace), nullptr) << "Preset 2 has no code";
    // Rules out a line that merely changed its number: Preset 2 is slot 1, and only slot 0 was
    // bound.
    EXPECT_EQ(driver.findText("Preset 2 already has a code: 'Add Binding' will replace it."), nullptr);
}

TEST_F(PanelFeedback, APressWithoutACodeAsksForOneUntilTheFieldHoldsOne) {
    // Blanks alone count as no code, so both passes must end in the same request.
    for (const char* typed : {"", "   "}) {
        SCOPED_TRACE(testing::PrintToString(std::string(typed)));
        if (*typed != '\0') {
            typeCode(typed);
        }
        driver.click("Add Binding");
        driver.frame();
        const DrawnText* line = driver.findText(kAskForCode);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->colour, warningColour());
        EXPECT_GT(line->rect.Min.y, driver.item("Add Binding").rect.Min.y) << "said under the press";

        // Typing alone takes the line away; no second press is needed.
        typeCode("x");
        driver.frame();
        EXPECT_EQ(driver.findText(kAskForCode), nullptr) << "the field holds a code";
        // Empties the field for the next pass. A leftover "x" would turn the three blanks into a
        // real code, and after the last pass it would spoil the exact "abc" expected below.
        driver.click("##newcode");
        selectAllInField();
        driver.press(ImGuiKey_Backspace);
    }
    typeCode("abc");
    driver.click("Add Binding");
    driver.frame();
    EXPECT_EQ(driver.findText(kAskForCode), nullptr);
    // A single entry also shows that neither of the earlier presses stored anything.
    EXPECT_EQ(console({"gv_list"}), std::vector<std::string>{"Slot 0 -> abc"});
}

// Which codes are held back is tabled byte by byte in CodeSafetyTest; here, that
// the page asks the same rule: the add stores the code, and the line shows under
// the form and in the binding's view form until a code that is sent takes its place.
TEST_F(PanelFeedback, ACodeThatWillNeverBeAppliedIsSaidUnderTheFormAndInItsViewForm) {
    struct Case {
        const char* typed;
        const char* line;
    };
    const Case cases[] = {
        {"a;b", "Binding stored, but it will not be applied: it contains ';'"},
        {"a\"b", "Binding stored, but it will not be applied: it contains '\"'"},
    };
    // Both cases go to slot 0, so the second add replaces the first code. The exact listing also
    // relies on the field being empty again after each add.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeCode(c.typed);
        driver.click("Add Binding");
        driver.frame();
        EXPECT_EQ(console({"gv_list"}), std::vector<std::string>{std::string("Slot 0 -> ") + c.typed});
        // From the second pass on, the header is open and the view form draws the same sentence,
        // so an unrestricted search could find that one instead.
        const DrawnText* underForm = pageText(c.line);
        ASSERT_NE(underForm, nullptr);
        EXPECT_EQ(underForm->colour, warningColour());
        EXPECT_GT(underForm->rect.Min.y, driver.item("Add Binding").rect.Min.y);

        // "Edit" is drawn only while the header is open. The header stays open after the first
        // pass, so it is opened only when needed.
        if (driver.find("Edit", inBinding(0)) == nullptr) {
            openBinding(0, "Preset 1");
        }
        const DrawnText* inView = driver.findText(c.line, kList);
        ASSERT_NE(inView, nullptr);
        EXPECT_EQ(inView->colour, warningColour());
    }
    typeCode("fine");
    driver.click("Add Binding");
    driver.frame();
    // Searched without a window, so the line must be gone from both the form and the view form.
    for (const Case& c : cases) {
        EXPECT_EQ(driver.findText(c.line), nullptr) << "Preset 1 holds a code that is sent";
    }
}

// A control byte cannot be typed into the field, but a quoted console word or the
// file can bind one.
TEST_F(PanelFeedback, ABoundControlByteIsSaidInTheViewForm) {
    // The C++ escape puts a real tab before the "a", and the quotes keep it in the console word.
    // Slot 1 holds an ordinary code, for contrast.
    console({"gv_bind 0 \"\ta\"", "gv_bind 1 ok"});
    openBinding(0, "Preset 1");
    openBinding(1, "Preset 2");
    const char* line = "Binding stored, but it will not be applied: it contains a control character";
    const DrawnText* inView = driver.findText(line, kList);
    ASSERT_NE(inView, nullptr);
    EXPECT_EQ(inView->colour, warningColour());
    int shown = 0;
    for (const DrawnText& drawn : driver.texts()) {
        // Counts by the common beginning in every window, so a line giving some other reason would
        // be caught too.
        shown += drawn.text.rfind("Binding stored", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(shown, 1) << "only Preset 1's view form, nothing under the form: the console bound it";
}

TEST_F(PanelFeedback, TheLastApplyIsSaidUnderCurrentlyEquipped) {
    for (const DrawnText& drawn : driver.texts()) {
        EXPECT_EQ(drawn.text.rfind("Last applied", 0), std::string::npos) << "nothing applied yet";
    }
    // Slot 1's code contains ';' and waits for the explicit apply further down; the equip applies
    // slot 2, shown as Preset 3.
    console({"gv_bind 2 abc", "gv_bind 1 \"a;b\"", "garage_equip 2"});
    const DrawnText* equipped = driver.findText("Currently equipped: Preset 3");
    const DrawnText* applied = driver.findText("Last applied: Preset 3");
    ASSERT_NE(equipped, nullptr);
    ASSERT_NE(applied, nullptr);
    EXPECT_GT(applied->rect.Min.y, equipped->rect.Min.y);

    console({"garage_equip 4"});
    EXPECT_NE(driver.findText("Last applied: Preset 3"), nullptr) << "an unbound preset keeps the look";

    // An apply that is held back takes the place of the earlier success, so the page never shows
    // both.
    console({"gv_apply 1"});
    const DrawnText* heldBack = driver.findText("Preset 2's code was not applied: it contains ';'");
    ASSERT_NE(heldBack, nullptr);
    EXPECT_EQ(heldBack->colour, warningColour());
    EXPECT_EQ(driver.findText("Last applied: Preset 3"), nullptr);

    // Slot 3 is unbound, so this must not bring back the older success line; only the real apply
    // of slot 2 that follows does.
    console({"gv_apply_3"});
    EXPECT_EQ(driver.findText("Last applied: Preset 3"), nullptr) << "slot 3 has no code: nothing applied";
    console({"gv_apply_2"});
    EXPECT_NE(driver.findText("Last applied: Preset 3"), nullptr);
}

TEST_F(PanelFeedback, SwitchingOffIsSaidBesideTheEquippedLine) {
    EXPECT_EQ(driver.findText(kSwitchingOff), nullptr);
    // Switching is on at the start, so one click turns it off. The extra frame lets the page draw
    // the new state before it is searched.
    driver.click("Enable automatic preset switching");
    driver.frame();
    const DrawnText* line = driver.findText(kSwitchingOff);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->colour, hintColour());
    EXPECT_GT(line->rect.Min.y, driver.findText("Total bindings: 0")->rect.Min.y);

    // The checkbox and gv_enabled drive one setting, so the line must follow the console in both
    // directions.
    console({"gv_enabled 1"});
    EXPECT_EQ(driver.findText(kSwitchingOff), nullptr);
    console({"gv_enabled 0"});
    EXPECT_NE(driver.findText(kSwitchingOff), nullptr);
}

TEST_F(PanelFeedback, VerboseCheckboxSetsGvVerboseAndFollowsTheConsole) {
    const char* label = "Answer every console command (gv_verbose)";
    EXPECT_FALSE(driver.item(label).checked());
    // The same command is sent again once the box is ticked: silence here and an answer there show
    // that the checkbox changes what the console says, not just its own tick.
    EXPECT_EQ(console({"gv_unbind 4"}), std::vector<std::string>{});
    driver.click(label);
    EXPECT_TRUE(driver.item(label).checked());
    EXPECT_EQ(console({"gv_verbose"}), std::vector<std::string>{"gv_verbose = 1"});
    EXPECT_EQ(console({"gv_unbind 4"}),
              std::vector<std::string>{"Nothing to unbind: slot 4 (Preset 5) has no binding"});
    driver.click(label);
    EXPECT_EQ(console({"gv_verbose"}), std::vector<std::string>{"gv_verbose = 0"});

    console({"gv_verbose 1"});
    EXPECT_TRUE(driver.item(label).checked()) << "drawn ticked on the next frame";
    console({"gv_verbose 0"});
    EXPECT_FALSE(driver.item(label).checked());
    EXPECT_GT(driver.item(label).rect.Min.y, driver.item("Enable automatic preset switching").rect.Min.y)
        << "right under the switch";
}
