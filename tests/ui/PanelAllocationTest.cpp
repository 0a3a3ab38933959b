// The panel allocates nothing on the heap in a steady frame. This program replaces
// the global operator new (AllocationCounter.cpp); the loaded plug-in's calls
// reach it too, and only those made while the plug-in draws its page are counted.
#include <cstddef>

#include "tests/support/AllocationCounter.h"
#include "tests/ui/PanelTest.h"

class PanelAllocations : public PanelTest {
protected:
    void drawPageFrame(BakkesMod::Plugin::PluginSettingsWindow& page) override {
        const std::size_t before = operatorNewCount();
        page.drawSettings();
        pageAllocations += operatorNewCount() - before;
    }

    // What the page allocates over twenty frames of the page as it stands. The
    // driver's own records allocate inside the page's frame, so they stay off.
    std::size_t steadyFrameAllocations() {
        driver.setRecording(false);
        driver.frame();
        pageAllocations = 0;
        for (int frame = 0; frame < 20; ++frame) {
            driver.frame();
        }
        return pageAllocations;
    }

    std::size_t pageAllocations = 0;
};

TEST_F(PanelAllocations, SteadyFramesAllocateNothingAnAddDoes) {
    // A few bindings, every kind of form open: a long code cut for showing, the
    // equipped header in edit mode with a code longer than a fixed field would
    // hold, a closed header, the help text, a tooltip under the mouse, and a long
    // code pasted into the new-binding field, which is still being edited.
    const std::string pasted = longCode(700);
    console({"gv_bind 1 " + std::string(60, 'L'), "gv_bind 2 " + longCode(600), "gv_bind 3 third", "garage_equip 2"});
    openBinding(1, "Preset 2");
    openBinding(2, "Preset 3 (Equipped)");
    driver.click("Edit", inBinding(2));
    driver.click("Help");
    ASSERT_NE(driver.find("##editcode", inBinding(2)), nullptr);
    driver.setClipboard(pasted.c_str());
    driver.click("##newcode");
    pasteIntoField();
    driver.hover(*driver.findText(std::string(37, 'L') + "..."));
    ASSERT_NE(driver.findText(std::string(60, 'L'), "##Tooltip"), nullptr);
    ASSERT_EQ(driver.editedText(), pasted) << "the field is still being edited";

    EXPECT_EQ(steadyFrameAllocations(), 0u);
    EXPECT_NE(driver.findText(std::string(60, 'L'), "##Tooltip"), nullptr) << "still the same steady page";
    EXPECT_EQ(driver.editedText(), pasted);

    // The count does see the plug-in: an add builds a code and a table entry.
    driver.setRecording(true);
    driver.frame();
    driver.setRecording(false);
    pageAllocations = 0;
    driver.click("Add Binding");
    EXPECT_GT(pageAllocations, 0u);
    EXPECT_NE(driver.findText("Total bindings: 4"), nullptr);
}

// The warning under an unread binding file names the file: its path is kept from
// the load, not built again on every frame.
TEST_F(PanelAllocations, SteadyFramesWithTheUnreadFileWarningAllocateNothing) {
    loadPluginWithBindingFileUnreadable();
    ASSERT_NE(driver.findText("Bindings not saved: preset_bindings.cfg could not be read when Gorvane loaded"),
              nullptr);

    EXPECT_EQ(steadyFrameAllocations(), 0u);
    bool fileNamed = false;
    for (const DrawnText& text : driver.texts()) {
        fileNamed = fileNamed || text.text.rfind("File: ", 0) == 0;
    }
    EXPECT_TRUE(fileNamed) << "the warning's second line is shown";
}

// The warning of a failed save is the text the save made, kept until a save
// succeeds, not built again on every frame.
TEST_F(PanelAllocations, SteadyFramesWithTheFailedSaveWarningAllocateNothing) {
    std::filesystem::create_symlink("missing/preset_bindings.cfg", bindingFile());
    host.clearConsoleOutput();
    console({"gv_bind 0 kept"});
    const std::string failed =
        "Bindings not saved: could not write " + bindingFile().u8string() + " (No such file or directory)";
    ASSERT_EQ(host.consoleOutput(), std::vector<std::string>{failed});

    EXPECT_EQ(steadyFrameAllocations(), 0u);
    bool warned = false;
    for (const DrawnText& text : driver.texts()) {
        warned = warned || text.text.rfind("Bindings not saved: could not write", 0) == 0;
    }
    EXPECT_TRUE(warned) << "the warning is shown";
}

// What a press left on the page, drawn from the texts the press kept: the line
// before a press that it would replace a code, the line under "Bind current look"
// after one, and what "Remove" took with its "Undo" (a change, which ends the line
// of the press before it).
TEST_F(PanelAllocations, SteadyFramesWithWhatAPressLeftAllocateNothing) {
    console({"gv_bind 1 one", "gv_bind 2 second", "garage_equip 2", "cl_itemmod_code worn"});
    ASSERT_NE(
        driver.findText("Preset 3 already has a code: 'Bind current look' will replace it with the look worn now."),
        nullptr);
    EXPECT_EQ(steadyFrameAllocations(), 0u) << "before a press";

    driver.setRecording(true);
    driver.frame();
    driver.click("Bind current look to Preset 3");
    driver.frame();
    ASSERT_NE(driver.findText("Bound slot 2 (Preset 3) to worn, replacing second"), nullptr);
    EXPECT_EQ(steadyFrameAllocations(), 0u) << "what the press did";

    driver.setRecording(true);
    driver.frame();
    openBinding(1, "Preset 2");
    driver.click("Remove", inBinding(1));
    driver.frame();
    ASSERT_NE(driver.findText("Removed Preset 2: one"), nullptr);
    EXPECT_EQ(steadyFrameAllocations(), 0u) << "what Remove took";
    driver.setRecording(true);
    driver.frame();
    EXPECT_NE(driver.findText("Removed Preset 2: one"), nullptr) << "still the same steady page";
}

// The garage's parts are drawn from what the last read kept: the names beside the
// headers and in the Add form, the told lines, and a binding set aside with its
// reason, its buttons and the line that its Bind would replace a code.
TEST_F(PanelAllocations, SteadyFramesWithTheGaragesNamesAndASetAsideBindingAllocateNothing) {
    host.unloadPlugin();
    host.garage().setPresets({"Red", "Blue", "Green", "Gold", "Black"});
    ASSERT_TRUE(writeFileBytes(bindingFile(), "0 c0\r\n1 c1\r\n2 c2\r\n3 c3\r\n4 c4\r\n"));
    loadPluginAgain();
    settle();
    // The delete is seen at the read a binding made posts.
    console({"garage_delete 2", "gv_bind 9 c9"});
    settle();
    openBinding(3, "Preset 4");
    driver.click("##newslot");
    driver.type("4");
    driver.press(ImGuiKey_Enter);
    driver.frame();
    for (const char* shown :
         {"\"Gold\"", "\"Black\"", "Set aside (1)", "\"Green\" (was Preset 3)",
          "Its preset is no longer in the garage.", "Preset 4 already has a code: 'Bind to Preset 4' will replace it.",
          "\"Gold\" moved from Preset 4 to Preset 3; its binding moved with it."}) {
        ASSERT_NE(driver.findText(shown), nullptr) << shown;
    }

    EXPECT_EQ(steadyFrameAllocations(), 0u);
    EXPECT_NE(driver.findText("Set aside (1)"), nullptr) << "still the same steady page";
}
