// The page's warnings about the binding file, driven as a player meets them: a save
// that failed, until one succeeds; a file that could not be read, and "Load again".
#include <filesystem>
#include <string>
#include <vector>

#include "tests/ui/PanelTest.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const ImU32 kRed = ImGui::ColorConvertFloat4ToU32(ImVec4(1.0f, 0.3f, 0.3f, 1.0f));

class PanelFileWarnings : public PanelTest {
protected:
    // The red runs of the page, joined: a warning wraps at the window's edge.
    std::string redText() {
        std::string joined;
        for (const DrawnText& text : driver.texts()) {
            if (text.colour == kRed) {
                joined += (joined.empty() ? "" : " ") + text.text;
            }
        }
        return joined;
    }

    void addBinding(const char* code) {
        driver.click("##newcode");
        driver.type(code);
        driver.click("Add Binding");
        driver.frame();
    }

    // Every red run lies between the title and the checkbox under it.
    void expectRedUnderTheTitle() {
        const DrawnText* subtitle = driver.findText("Bind BakkesMod item codes to garage presets");
        ASSERT_NE(subtitle, nullptr);
        const float checkbox = driver.item("Enable automatic preset switching").rect.Min.y;
        for (const DrawnText& text : driver.texts()) {
            if (text.colour == kRed) {
                EXPECT_GT(text.rect.Min.y, subtitle->rect.Max.y) << text.text;
                EXPECT_LT(text.rect.Max.y, checkbox) << text.text;
            }
        }
    }
};

// "Add Binding" into a link that leads into a missing folder: the save fails, the
// console says so once, the page shows it in red under the title until a save
// succeeds, and the list keeps the player's binding all along.
TEST_F(PanelFileWarnings, FailedSaveIsShownUntilASaveSucceeds) {
    fs::create_symlink("missing/preset_bindings.cfg", bindingFile());
    const std::string failed =
        "Bindings not saved: could not write " + bindingFile().u8string() + " (No such file or directory)";
    host.clearConsoleOutput();
    addBinding("kept");
    EXPECT_EQ(host.consoleOutput(), Lines{failed}) << "one line for the one failed save";
    EXPECT_EQ(redText(), failed);
    expectRedUnderTheTitle();
    ASSERT_NE(driver.find("Preset 1", inBinding(0)), nullptr) << "the table keeps the player's change";
    ASSERT_NE(driver.findText("Total bindings: 1"), nullptr);

    driver.frame();
    EXPECT_EQ(redText(), failed) << "shown from frame to frame";
    EXPECT_EQ(host.consoleOutput(), Lines{failed}) << "and said only once";

    fs::create_directory(folder.path() / "missing");
    host.clearConsoleOutput();
    addBinding("after");
    EXPECT_EQ(host.consoleOutput(), Lines{});
    EXPECT_EQ(redText(), "") << "gone once a save succeeded";
    EXPECT_EQ(readFileBytes(folder.path() / "missing" / "preset_bindings.cfg"), "0 after\r\n")
        << "the same preset number, replaced";
}

// "Load again" while the file still cannot be read changes nothing and saves
// nothing; once it can, it loads the file, keeps what the player made meanwhile
// and says so, keeps the file's line it overrode beside the file, the warning
// goes, and the next save works.
TEST_F(PanelFileWarnings, LoadAgainLoadsTheFileOnceItCanBeRead) {
    loadPluginWithBindingFileUnreadable();
    const std::string warning = "Bindings not saved: preset_bindings.cfg could not be read when Gorvane loaded";
    EXPECT_EQ(redText(), warning);
    expectRedUnderTheTitle();
    addBinding("made"); // Preset 1, slot 0
    host.clearConsoleOutput();

    driver.click("Load again");
    driver.frame();
    EXPECT_EQ(host.consoleOutput(), Lines{"Bindings not loaded: preset_bindings.cfg could not be read"});
    EXPECT_EQ(redText(), warning);
    EXPECT_TRUE(fs::is_directory(bindingFile())) << "nothing saved over it";
    EXPECT_EQ(fieldsOf(window).bindings, (gorvane::BindingTable{{0, "made"}}));

    fs::remove(bindingFile());
    ASSERT_TRUE(writeFileBytes(bindingFile(), "0 old\r\n4 theirs\r\n"));
    host.clearConsoleOutput();
    driver.click("Load again");
    driver.frame();
    const std::string copied = "1 line of preset_bindings.cfg was not loaded; it is kept in " +
                               (folder.path() / "preset_bindings.unread.txt").u8string();
    EXPECT_EQ(host.consoleOutput(),
              (Lines{"Kept the binding of slot 0 (Preset 1) made in Gorvane: made (the file has old)", copied}));
    EXPECT_EQ(redText(), copied) << "the unread-file warning is gone";
    EXPECT_EQ(readFileBytes(folder.path() / "preset_bindings.unread.txt"), "0 old\r\n");
    EXPECT_EQ(driver.find("Load again"), nullptr);
    EXPECT_NE(driver.find("Preset 5", inBinding(4)), nullptr) << "the file's binding is listed";
    EXPECT_EQ(bindingFileBytes(), "0 made\r\n4 theirs\r\n") << "the player's binding won over the file's";

    addBinding("next");
    EXPECT_EQ(bindingFileBytes(), "0 next\r\n4 theirs\r\n") << "the next save works";
}

// Beside the count of bindings, "Load the file again" takes a file the player changed at any time,
// not only while it could not be read.
TEST_F(PanelFileWarnings, LoadTheFileAgainTakesAHandEditAtAnyTime) {
    loadPluginWithBindingFile("0 old\r\n");
    ASSERT_TRUE(writeFileBytes(bindingFile(), "0 edited\r\n3 added\r\n"));
    driver.click("Load the file again");
    driver.frame();
    EXPECT_EQ(fieldsOf(window).bindings, (gorvane::BindingTable{{0, "edited"}, {3, "added"}}));
    EXPECT_EQ(bindingFileBytes(), "0 edited\r\n3 added\r\n") << "taken as it is, not written over";
}

} // namespace
