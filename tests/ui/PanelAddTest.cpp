// Adding bindings through the panel's form: the code field, the preset number
// field with its clamp and step buttons, and "Add Binding".
#include "tests/ui/PanelTest.h"

namespace {

// The number field is Dear ImGui's integer field: its text part carries the
// field's own identity, its step buttons live inside it.
const IdScope kNumberField = IdScope().push("##newslot");

} // namespace

class PanelAdd : public PanelTest {
protected:
    void typeCode(const char* code) {
        driver.click("##newcode");
        driver.type(code);
    }

    void typePresetNumber(const char* number) {
        driver.click("##newslot"); // the field selects all of its text on activation
        driver.type(number);
        driver.press(ImGuiKey_Enter);
    }

    // The field's text is drawn before its step buttons: a step shows from the next frame.
    void step(const char* button) {
        driver.click(button, kNumberField);
        driver.frame();
    }

    std::string shownPresetNumber() const { return driver.textWithin(driver.item("##newslot").rect); }
};

TEST_F(PanelAdd, AddStoresTheCodeCountsItAtOnceAndListsItFromTheNextFrame) {
    FileWriteCounter writes(bindingFile());
    typeCode("abc def");
    driver.click("Add Binding");

    EXPECT_NE(driver.findText("Total bindings: 1"), nullptr) << "counted in the frame of the press";
    EXPECT_EQ(driver.find("Preset 1", inBinding(0)), nullptr) << "the list was drawn before the add";
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(bindingFileBytes(), "0 abc def\r\n");
    EXPECT_EQ(console({"gv_list"}), std::vector<std::string>{"Slot 0 -> abc def"});
    EXPECT_TRUE(host.gameCommands().empty()) << "adding never applies a code";

    driver.frame();
    EXPECT_NE(driver.find("Preset 1", inBinding(0)), nullptr);
    EXPECT_EQ(driver.textWithin(driver.item("##newcode").rect), "") << "the code field empties";
    EXPECT_EQ(shownPresetNumber(), "1") << "the preset number stays";

    driver.click("Add Binding");
    EXPECT_EQ(writes.count(), 1) << "with the field emptied a second press adds nothing";
    EXPECT_NE(driver.findText("Total bindings: 1"), nullptr);
}

TEST_F(PanelAdd, AddingToABoundPresetReplacesItsCode) {
    console({"gv_bind 4 old"});
    FileWriteCounter writes(bindingFile());
    typePresetNumber("5");
    typeCode("new");
    driver.click("Add Binding");
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(bindingFileBytes(), "4 new\r\n");
    EXPECT_NE(driver.findText("Total bindings: 1"), nullptr);
}

// Only an equip applies a code: adding one for the preset the game has equipped
// waits for the next equip of that preset.
TEST_F(PanelAdd, AddingForTheEquippedPresetAppliesNothingUntilItIsEquippedAgain) {
    console({"garage_equip 4"});
    ASSERT_NE(driver.findText("Currently equipped: Preset 5"), nullptr);
    host.clearGameCommands();
    typePresetNumber("5");
    typeCode("abc");
    driver.click("Add Binding");
    driver.frame();
    EXPECT_EQ(bindingFileBytes(), "4 abc\r\n");
    EXPECT_NE(driver.find("Preset 5 (Equipped)", inBinding(4)), nullptr);
    EXPECT_TRUE(host.gameCommands().empty());
    EXPECT_EQ(host.itemMod().code, "");

    console({"garage_equip 4"});
    EXPECT_EQ(host.gameCommands(), (std::vector<std::string>{"cl_itemmod_code abc", "cl_itemmod_enabled 1"}));
}

// White space alone would vanish from the file at the next load, so it adds
// nothing, as an empty field does.
TEST_F(PanelAdd, EmptyOrBlankCodeFieldAddsNothing) {
    // A tab cannot be typed into the field: Dear ImGui drops it.
    for (const char* typed : {"", " ", "    "}) {
        SCOPED_TRACE(testing::PrintToString(std::string(typed)));
        if (*typed != '\0') {
            typeCode(typed);
        }
        FileWriteCounter writes(bindingFile());
        driver.click("Add Binding");
        driver.frame();
        EXPECT_EQ(writes.count(), 0);
        EXPECT_FALSE(std::filesystem::exists(bindingFile()));
        EXPECT_NE(driver.findText("Total bindings: 0"), nullptr);
        EXPECT_NE(driver.findText("No bindings yet. Add one below!"), nullptr);
        EXPECT_EQ(console({"gv_list"}), std::vector<std::string>{"No bindings."});
        driver.click("##newcode");
        selectAllInField();
        driver.press(ImGuiKey_Backspace);
    }
}

// The range is tabled in PanelTextTest; here, one number past each end shows the
// field is held to it once it is left, and the add uses the corrected number.
TEST_F(PanelAdd, TypedPresetNumbersAreClampedToOneToFifty) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* listed;
    };
    const Case cases[] = {
        {"0", "1", "Slot 0 -> c"},
        {"51", "50", "Slot 49 -> c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        console({"gv_unbind 0", "gv_unbind 49", "gv_unbind 6"});
        typePresetNumber(c.typed);
        EXPECT_EQ(shownPresetNumber(), c.shown) << "the corrected number once the field is left";
        typeCode("c");
        driver.click("Add Binding");
        EXPECT_EQ(console({"gv_list"}), std::vector<std::string>{c.listed});
    }
}

TEST_F(PanelAdd, StepButtonsStayInRangeAndCtrlStepsByAHundred) {
    typePresetNumber("1");
    step("-");
    EXPECT_EQ(shownPresetNumber(), "1");
    step("+");
    EXPECT_EQ(shownPresetNumber(), "2");

    typePresetNumber("1");
    driver.holdCtrl(true);
    step("+");
    driver.holdCtrl(false);
    EXPECT_EQ(shownPresetNumber(), "50");
    step("+");
    EXPECT_EQ(shownPresetNumber(), "50");

    typeCode("top");
    driver.click("Add Binding");
    EXPECT_EQ(console({"gv_list"}), std::vector<std::string>{"Slot 49 -> top"});
}

TEST_F(PanelAdd, PresetNumberIsOneWheneverTheLibraryIsLoaded) {
    typePresetNumber("7");
    host.unloadPlugin();
    loadPluginAgain();
    EXPECT_EQ(shownPresetNumber(), "1");
}

TEST_F(PanelAdd, ControlBytesTypedOrPastedNeverReachABinding) {
    // A code holding CR or LF would forge lines of the binding file; the single-line
    // field drops control bytes before the panel ever sees them.
    driver.setClipboard("pa\r\nste\td");
    driver.click("##newcode");
    driver.type("a\rb\nc");
    pasteIntoField();
    driver.click("Add Binding");
    EXPECT_EQ(bindingFileBytes(), "0 abcpasted\r\n");
}

// Codes are copied from the Item Mod menu and pasted: however long, the field
// takes the whole code and the add stores it byte for byte.
TEST_F(PanelAdd, PastedCodeOfSixHundredBytesIsStoredWhole) {
    const std::string code = longCode(600);
    driver.setClipboard(code.c_str());
    driver.click("##newcode");
    pasteIntoField();
    EXPECT_EQ(driver.editedText(), code);

    FileWriteCounter writes(bindingFile());
    driver.click("Add Binding");
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(bindingFileBytes(), "0 " + code + "\r\n");
    EXPECT_EQ(console({"gv_list"}), std::vector<std::string>{"Slot 0 -> " + code});
    EXPECT_EQ(driver.textWithin(driver.item("##newcode").rect), "") << "the code field empties";
}
