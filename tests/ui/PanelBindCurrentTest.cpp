// "Bind current look to Preset N" under "Currently equipped": pressed in real
// frames, it binds the code Item Mod wears now to the equipped preset, as
// gv_bind_current does.
#include "tests/ui/PanelTest.h"

#include "bindings/ConsoleCommands.h"

namespace {

using Lines = std::vector<std::string>;

} // namespace

class PanelBindCurrent : public PanelTest {};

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

TEST_F(PanelBindCurrent, PressBindsTheWornCodeToTheEquippedPreset) {
    console({"gv_bind 1 other", "cl_itemmod_code worn look", "garage_equip 4"});
    host.clearConsoleOutput();
    FileWriteCounter writes(bindingFile());
    driver.click("Bind current look to Preset 5");
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(bindingFileBytes(), "1 other\r\n4 worn look\r\n");
    driver.frame();
    EXPECT_NE(driver.findText("Total bindings: 2"), nullptr);
    EXPECT_NE(driver.find("Preset 5 (Equipped)", inBinding(4)), nullptr);
    EXPECT_EQ(console({"gv_list"}), (Lines{"Slot 1 -> other", "Slot 4 -> worn look"}));
}

// With no code on, the press binds nothing and the console says why.
TEST_F(PanelBindCurrent, PressWithoutACodeBindsNothingAndSaysSo) {
    console({"garage_equip 4"});
    host.clearConsoleOutput();
    driver.click("Bind current look to Preset 5");
    driver.frame();
    EXPECT_EQ(host.consoleOutput(), Lines{gorvane::kBindCurrentNoCode});
    EXPECT_FALSE(std::filesystem::exists(bindingFile()));
    EXPECT_NE(driver.findText("Total bindings: 0"), nullptr);
}
