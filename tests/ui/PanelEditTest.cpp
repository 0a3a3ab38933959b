// Editing, saving, cancelling and removing bindings in the panel's list.
#include <utility>

#include "tests/ui/PanelTest.h"

class PanelEdit : public PanelTest {
protected:
    // Opens the binding's header, presses "Edit" and clicks into the edit field.
    void startEditing(std::int32_t slot, const char* header) {
        openBinding(slot, header);
        driver.click("Edit", inBinding(slot));
        driver.frame();
        driver.click("##editcode", inBinding(slot));
    }

    // Slot 3, edited to "typed" and not saved, sits behind its closed header `label`:
    // still in edit mode, and the field shows the typed text once the header opens.
    void expectEditWaitsBehindClosedHeader(const char* label) {
        EXPECT_FALSE(driver.item(label, inBinding(3)).opened());
        EXPECT_EQ(driver.find("##editcode", inBinding(3)), nullptr);
        EXPECT_EQ(plugin().editingSlot, 3);

        openBinding(3, label);
        driver.click("##editcode", inBinding(3));
        EXPECT_EQ(driver.editedText(), "typed");
        EXPECT_EQ(console({"gv_list"}), std::vector<std::string>{"Slot 3 -> abc"}) << "nothing saved meanwhile";
    }
};

TEST_F(PanelEdit, SaveWithTextReplacesTheCodeAndRewritesTheFileOnce) {
    console({"gv_bind 3 abc", "garage_equip 3"});
    host.clearGameCommands();
    startEditing(3, "Preset 4 (Equipped)");
    EXPECT_EQ(driver.editedText(), "abc") << "the field starts with a copy of the code";
    replaceFieldText("xyz");

    FileWriteCounter writes(bindingFile());
    driver.click("Save", inBinding(3));
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(bindingFileBytes(), "3 xyz\r\n");
    EXPECT_TRUE(host.gameCommands().empty()) << "saving never applies the code, even to the equipped preset";

    driver.frame();
    EXPECT_EQ(driver.find("##editcode", inBinding(3)), nullptr) << "edit mode has ended";
    EXPECT_NE(driver.findText("xyz"), nullptr);
    EXPECT_EQ(console({"gv_list"}), std::vector<std::string>{"Slot 3 -> xyz"});
}

// White space alone would vanish from the file at the next load, so it counts as
// an emptied field.
TEST_F(PanelEdit, SaveWithAnEmptiedOrBlankFieldOnlyLeavesEditMode) {
    console({"gv_bind 3 abc"});
    openBinding(3, "Preset 4");
    for (const char* typed : {"", " ", "   "}) {
        SCOPED_TRACE(testing::PrintToString(std::string(typed)));
        driver.click("Edit", inBinding(3));
        driver.frame();
        driver.click("##editcode", inBinding(3));
        selectAllInField();
        driver.press(ImGuiKey_Backspace);
        driver.type(typed);
        EXPECT_EQ(driver.editedText(), typed);

        FileWriteCounter writes(bindingFile());
        driver.click("Save", inBinding(3));
        driver.frame();
        EXPECT_EQ(writes.count(), 0);
        EXPECT_EQ(driver.find("##editcode", inBinding(3)), nullptr);
        EXPECT_EQ(console({"gv_list"}), std::vector<std::string>{"Slot 3 -> abc"});
    }
}

TEST_F(PanelEdit, CancelLeavesTheBindingAsItWas) {
    console({"gv_bind 3 abc"});
    startEditing(3, "Preset 4");
    replaceFieldText("never saved");

    FileWriteCounter writes(bindingFile());
    driver.click("Cancel", inBinding(3));
    driver.frame();
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(driver.find("##editcode", inBinding(3)), nullptr);
    EXPECT_NE(driver.find("Edit", inBinding(3)), nullptr);
    EXPECT_EQ(console({"gv_list"}), std::vector<std::string>{"Slot 3 -> abc"});
}

TEST_F(PanelEdit, EditOnASecondBindingMovesEditModeAndDropsTheUnsavedText) {
    console({"gv_bind 1 first", "gv_bind 2 second"});
    openBinding(2, "Preset 3");
    startEditing(1, "Preset 2");
    replaceFieldText("unsaved");

    driver.click("Edit", inBinding(2));
    driver.frame();
    EXPECT_EQ(driver.find("##editcode", inBinding(1)), nullptr);
    EXPECT_NE(driver.find("Edit", inBinding(1)), nullptr);
    driver.click("##editcode", inBinding(2));
    EXPECT_EQ(driver.editedText(), "second");
    EXPECT_EQ(console({"gv_list"}), (std::vector<std::string>{"Slot 1 -> first", "Slot 2 -> second"}));
}

// The field holds a code of any length: Edit then Save keeps it whole, and what
// is typed at its end is stored after it.
TEST_F(PanelEdit, SixHundredByteCodeIsKeptWholeThroughEditAndSave) {
    const std::string code = longCode(600);
    console({"gv_bind 0 " + code});
    ASSERT_EQ(bindingFileBytes().size(), 604u);
    openBinding(0, "Preset 1");
    driver.click("Edit", inBinding(0));
    driver.frame();
    driver.click("Save", inBinding(0));
    EXPECT_EQ(bindingFileBytes(), "0 " + code + "\r\n");

    driver.frame();
    driver.click("Edit", inBinding(0));
    driver.frame();
    driver.click("##editcode", inBinding(0));
    EXPECT_EQ(driver.editedText(), code) << "the field shows the whole code";
    driver.press(ImGuiKey_End);
    driver.type("Z");
    driver.click("Save", inBinding(0));
    EXPECT_EQ(bindingFileBytes(), "0 " + code + "Z\r\n");
    EXPECT_EQ(console({"gv_list"}), std::vector<std::string>{"Slot 0 -> " + code + "Z"});
}

// A code the player leaves as it is goes back to the file byte for byte, even
// where Dear ImGui's field, once clicked into, holds other bytes than the code:
// bytes that are not UTF-8, a character beyond the ones it holds, text after a NUL.
// Once the player types, Save stores what the field shows. Codes such as these
// come from the file; the console binds none of the last ones.
TEST_F(PanelEdit, UnchangedCodeIsSavedByteForByteWhateverItsBytes) {
    struct Case {
        const char* name;
        std::string code;
    };
    const Case cases[] = {
        {"600 bytes", longCode(600)},
        {"bytes that are not UTF-8", "ab\xFF\xFE"
                                     "cd"},
        {"a lone continuation byte", "ab\x80"
                                     "cd"},
        {"an overlong two-byte form", "ab\xC0\xAF"
                                      "cd"},
        {"a character beyond the basic plane", "ab\xF0\x9F\x98\x80"
                                               "cd"},
        {"a NUL inside", std::string("ab\0cd", 5)},
        {"a lone CR and trailing blanks", "ab\rcd  "},
    };
    enum class Player { LeavesTheField, ClicksIntoIt, TypesAtItsEnd };
    const std::pair<Player, const char*> players[] = {{Player::LeavesTheField, "the player leaves the field"},
                                                      {Player::ClicksIntoIt, "the player clicks into it"},
                                                      {Player::TypesAtItsEnd, "the player types at its end"}};
    for (const Case& c : cases) {
        for (const auto& [player, playerDoes] : players) {
            SCOPED_TRACE(std::string(c.name) + ", " + playerDoes);
            const std::string file = "3 " + c.code + "\r\n";
            loadPluginWithBindingFile(file);
            if (driver.find("Edit", inBinding(3)) == nullptr) {
                openBinding(3, "Preset 4");
            }
            driver.click("Edit", inBinding(3));
            driver.frame();
            std::string expected = file;
            if (player != Player::LeavesTheField) {
                driver.click("##editcode", inBinding(3));
            }
            if (player == Player::TypesAtItsEnd) {
                driver.press(ImGuiKey_End);
                driver.type("x");
                expected = "3 " + driver.editedText() + "\r\n";
                EXPECT_NE(expected, file);
            }
            driver.click("Save", inBinding(3));
            EXPECT_EQ(bindingFileBytes(), expected);
            driver.frame();
        }
    }
}

TEST_F(PanelEdit, EditModeOutlivesTheBindingItNames) {
    console({"gv_bind 3 abc"});
    startEditing(3, "Preset 4");
    replaceFieldText("kept");
    console({"gv_unbind 3"});
    EXPECT_EQ(driver.find("##editcode", inBinding(3)), nullptr);

    console({"gv_bind 3 fresh"});
    EXPECT_NE(driver.find("##editcode", inBinding(3)), nullptr) << "the header remembers being open";
    driver.click("##editcode", inBinding(3));
    EXPECT_EQ(driver.editedText(), "kept");
}

TEST_F(PanelEdit, RemovingTheOnlyBindingWritesOnceAndEmptiesTheListFromTheNextFrame) {
    console({"gv_bind 3 abc"});
    openBinding(3, "Preset 4");
    FileWriteCounter writes(bindingFile());
    driver.click("Remove", inBinding(3));

    EXPECT_NE(driver.find("Preset 4", inBinding(3)), nullptr) << "removed after the list was drawn";
    EXPECT_NE(driver.findText("Total bindings: 0"), nullptr);
    EXPECT_EQ(writes.count(), 1);
    EXPECT_TRUE(std::filesystem::exists(bindingFile()));
    EXPECT_EQ(bindingFileBytes(), "");

    driver.frame();
    const DrawnText* empty = driver.findText("No bindings yet. Add one below!");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->colour, ImGui::ColorConvertFloat4ToU32(driver.context()->Style.Colors[ImGuiCol_TextDisabled]));
    for (const DrawnText& text : driver.texts()) {
        EXPECT_EQ(text.window.find("BindingsList"), std::string::npos) << "no list region: " << text.text;
    }
    EXPECT_EQ(console({"gv_list"}), std::vector<std::string>{"No bindings."});
}

// "No binding in edit mode" is a value no slot has: a binding of slot -1 opens in
// its view form, with "Edit" and "Remove", and is edited like any other.
TEST_F(PanelEdit, BindingOfSlotMinusOneIsEditedAndRemovedLikeAnyOther) {
    console({"gv_bind -1 neg"});
    openBinding(-1, "Preset 0");
    EXPECT_EQ(driver.find("##editcode", inBinding(-1)), nullptr) << "not in edit mode before Edit";
    EXPECT_NE(driver.find("Remove", inBinding(-1)), nullptr);
    EXPECT_NE(driver.findText("neg", "Host settings/BindingsList"), nullptr) << "the view form shows the code";

    driver.click("Edit", inBinding(-1));
    driver.frame();
    driver.click("##editcode", inBinding(-1));
    EXPECT_EQ(driver.editedText(), "neg");
    replaceFieldText("typed");
    driver.click("Save", inBinding(-1));
    EXPECT_EQ(bindingFileBytes(), "-1 typed\r\n") << "Save stores what was typed";
    driver.frame();
    EXPECT_EQ(driver.find("##editcode", inBinding(-1)), nullptr) << "edit mode has ended";
    EXPECT_EQ(plugin().editingSlot, std::nullopt);

    driver.click("Remove", inBinding(-1));
    driver.frame();
    EXPECT_EQ(console({"gv_list"}), std::vector<std::string>{"No bindings."});
}

// A header's label is its identity, so an equip that adds " (Equipped)" shows the
// header closed; edit mode is the plug-in's and waits for it to open again.
TEST_F(PanelEdit, EditModeAndItsTextOutliveAnEquipThatRenamesTheHeader) {
    console({"gv_bind 3 abc"});
    startEditing(3, "Preset 4");
    replaceFieldText("typed");

    console({"garage_equip 3"});
    expectEditWaitsBehindClosedHeader("Preset 4 (Equipped)");
}

TEST_F(PanelEdit, EditModeAndItsTextOutliveClosingAndReopeningTheHeader) {
    console({"gv_bind 3 abc"});
    startEditing(3, "Preset 4");
    replaceFieldText("typed");

    driver.click("Preset 4", inBinding(3));
    driver.frame();
    expectEditWaitsBehindClosedHeader("Preset 4");
}
