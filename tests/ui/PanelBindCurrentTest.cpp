// "Bind current look to Preset N" under "Currently equipped": pressed in real
// frames, it binds the code Item Mod wears now to the equipped preset, as
// gv_bind_current does, and says under the button what it did; before a press, a
// grey line above it says when the press would replace the preset's code. The
// texts of the rule (bindWornCode) are tabled in tests/commands; here, where the
// page shows them and how long.
#include "tests/ui/PanelTest.h"

#include "bindings/ConsoleCommands.h"

namespace {

using Lines = std::vector<std::string>;

ImU32 packed(const ImVec4& colour) {
    return ImGui::ColorConvertFloat4ToU32(colour);
}

const ImU32 kWarning = packed(ImVec4(1.0f, 0.3f, 0.3f, 1.0f));
const char* const kSameCodeSlot2 = "Nothing bound: slot 2 (Preset 3) already holds the code worn now. To bind a new "
                                   "look to it, equip Preset 3 first, then change the look in Item Mod, then bind "
                                   "again.";

std::string wouldReplace(int preset) {
    return "Preset " + std::to_string(preset) +
           " already has a code: 'Bind current look' will replace it with the look worn now.";
}

} // namespace

// In a wide window, so every line is drawn whole.
class PanelBindCurrent : public PanelTest {
protected:
    PanelBindCurrent() : PanelTest(kWideWindow) {}

    ImU32 styleColour(ImGuiCol colour) const { return packed(driver.context()->Style.Colors[colour]); }

    // The line, drawn under the button in this colour; false when it is not there.
    void expectUnderTheButton(const std::string& text, ImU32 colour, const char* button) {
        const DrawnText* line = driver.findText(text);
        ASSERT_NE(line, nullptr) << text;
        EXPECT_EQ(line->colour, colour) << text;
        EXPECT_GT(line->rect.Min.y, driver.item(button).rect.Min.y) << "said under the press: " << text;
    }
};

// Shown only once the game has equipped one of its own presets, numbered as the
// status line numbers it; switched off, it still follows the equips.
TEST_F(PanelBindCurrent, ButtonFollowsTheEquippedPreset) {
    EXPECT_EQ(driver.find("Bind current look to Preset 1"), nullptr) << "nothing equipped yet";
    console({"garage_equip 2"});
    EXPECT_NE(driver.find("Bind current look to Preset 3"), nullptr);
    console({"garage_equip 0"});
    EXPECT_NE(driver.find("Bind current look to Preset 1"), nullptr);
    EXPECT_EQ(driver.find("Bind current look to Preset 3"), nullptr);
    console({"gv_enabled 0", "garage_equip 5"});
    EXPECT_NE(driver.find("Bind current look to Preset 6"), nullptr);
    EXPECT_EQ(driver.find("Bind current look to Preset 1"), nullptr);
    console({"garage_equip -1"});
    for (const UiItem& item : driver.items()) {
        EXPECT_EQ(item.label.rfind("Bind current look", 0), std::string::npos) << item.label;
    }
}

// What the press did is said on the page, under the button, and not in the
// console, even at gv_verbose 1: the page's presses say their own.
TEST_F(PanelBindCurrent, PressBindsTheWornCodeToTheEquippedPresetAndSaysSo) {
    console({"gv_verbose 1", "gv_bind 1 other", "cl_itemmod_code worn look", "garage_equip 4"});
    host.clearConsoleOutput();
    FileWriteCounter writes(bindingFile());
    driver.click("Bind current look to Preset 5");
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(bindingFileBytes(), "1 other\r\n4 worn look\r\n");
    driver.frame();
    EXPECT_EQ(host.consoleOutput(), Lines{});
    EXPECT_NE(driver.findText("Total bindings: 2"), nullptr);
    EXPECT_NE(driver.find("Preset 5 (Equipped)", inBinding(4)), nullptr);
    expectUnderTheButton("Bound slot 4 (Preset 5) to worn look", styleColour(ImGuiCol_Text),
                         "Bind current look to Preset 5");
    EXPECT_EQ(console({"gv_list"}), (Lines{"Slot 1 -> other", "Slot 4 -> worn look"}));
}

// With no code on, the press binds nothing and the page says why in red.
TEST_F(PanelBindCurrent, PressWithoutACodeBindsNothingAndSaysSo) {
    console({"garage_equip 4"});
    host.clearConsoleOutput();
    driver.click("Bind current look to Preset 5");
    driver.frame();
    EXPECT_EQ(host.consoleOutput(), Lines{});
    expectUnderTheButton(gorvane::kBindCurrentNoCode, kWarning, "Bind current look to Preset 5");
    EXPECT_FALSE(std::filesystem::exists(bindingFile()));
    EXPECT_NE(driver.findText("Total bindings: 0"), nullptr);
}

// Before a press, a grey line above the button says the equipped preset's code
// would be replaced; the press then says what it replaced, and the line before it
// goes while the press's own line stands.
TEST_F(PanelBindCurrent, BeforeAPressSaysItWouldReplaceTheEquippedPresetsCode) {
    console({"gv_bind 4 old", "garage_equip 1"});
    EXPECT_EQ(driver.findText(wouldReplace(2)), nullptr) << "Preset 2 has no code";
    console({"garage_equip 4"});
    const DrawnText* line = driver.findText(wouldReplace(5));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->colour, styleColour(ImGuiCol_TextDisabled));
    EXPECT_LT(line->rect.Min.y, driver.item("Bind current look to Preset 5").rect.Min.y) << "said before the press";

    console({"cl_itemmod_code new"});
    driver.click("Bind current look to Preset 5");
    driver.frame();
    EXPECT_EQ(bindingFileBytes(), "4 new\r\n");
    expectUnderTheButton("Bound slot 4 (Preset 5) to new, replacing old", styleColour(ImGuiCol_Text),
                         "Bind current look to Preset 5");
    EXPECT_EQ(driver.findText(wouldReplace(5)), nullptr) << "the press has said what it did";

    console({"gv_unbind 4", "gv_bind 4 again"}); // ends what the press said
    EXPECT_NE(driver.findText(wouldReplace(5)), nullptr);
}

// Equipping a bound preset puts its code on: pressed then, the button would bind
// the same code again. It binds nothing, writes nothing, and says how a new look is
// bound; done that way, the press binds it.
TEST_F(PanelBindCurrent, PressWithThePresetsOwnCodeWornBindsNothingAndSaysHow) {
    console({"gv_bind 2 WhiteFennecCode", "cl_itemmod_code RedMerc", "garage_equip 2"});
    ASSERT_EQ(host.itemMod().code, "WhiteFennecCode") << "the equip put the preset's code on";
    host.clearConsoleOutput();
    {
        FileWriteCounter writes(bindingFile());
        driver.click("Bind current look to Preset 3");
        driver.frame();
        EXPECT_EQ(writes.count(), 0);
    }
    EXPECT_EQ(host.consoleOutput(), Lines{});
    expectUnderTheButton(kSameCodeSlot2, kWarning, "Bind current look to Preset 3");
    EXPECT_EQ(bindingFileBytes(), "2 WhiteFennecCode\r\n");

    console({"cl_itemmod_code RedMerc"});
    driver.click("Bind current look to Preset 3");
    driver.frame();
    EXPECT_EQ(bindingFileBytes(), "2 RedMerc\r\n");
    expectUnderTheButton("Bound slot 2 (Preset 3) to RedMerc, replacing WhiteFennecCode", styleColour(ImGuiCol_Text),
                         "Bind current look to Preset 3");
    EXPECT_EQ(driver.findText(kSameCodeSlot2), nullptr);
}

// The line under the button tells of the last bind of the current look for the
// equipped preset, the console's gv_bind_current too (else the page would contradict
// what the console just did): it shows while that preset is equipped, and goes at
// any other change of the table or a load of the file, which may make it untrue.
TEST_F(PanelBindCurrent, TheLineHoldsForItsPresetUntilAnotherChange) {
    const std::string bound = "Bound slot 4 (Preset 5) to first";
    console({"cl_itemmod_code first", "garage_equip 4"});
    driver.click("Bind current look to Preset 5");
    driver.frame();
    ASSERT_NE(driver.findText(bound), nullptr);

    console({"garage_equip 1"});
    EXPECT_EQ(driver.findText(bound), nullptr) << "the button is for Preset 2 now";
    console({"gv_apply 4", "gv_list", "garage_equip 4"});
    EXPECT_NE(driver.findText(bound), nullptr) << "applies and lists change no binding";
    console({"gv_unbind 9", "gv_bind 9 \"\""});
    EXPECT_NE(driver.findText(bound), nullptr) << "commands that changed nothing";

    console({"gv_bind 9 other"});
    EXPECT_EQ(driver.findText(bound), nullptr) << "another change ends it";

    host.clearConsoleOutput();
    console({"cl_itemmod_code second", "gv_bind_current"});
    EXPECT_EQ(host.consoleOutput(), Lines{"Item Mod code set: second"}) << "the console's own lines as before";
    EXPECT_NE(driver.findText("Bound slot 4 (Preset 5) to second, replacing first"), nullptr);
    console({"gv_reload"});
    EXPECT_EQ(driver.findText("Bound slot 4 (Preset 5) to second, replacing first"), nullptr) << "a load ends it";
    EXPECT_NE(driver.findText(wouldReplace(5)), nullptr);
}
