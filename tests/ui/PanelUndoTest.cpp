// "Remove" on the page can be undone from the page: above the list, in the place
// of its subtitle, what was removed and an "Undo" button that binds it back, saved
// like any change of the player's, until any other change of the table (from the
// console or the page) or a load of the file ends the offer.
#include "tests/ui/PanelTest.h"

#include <functional>

namespace {

using Lines = std::vector<std::string>;

const char* const kRemovedAbc = "Removed Preset 4: abc";

} // namespace

class PanelUndo : public PanelTest {
public:
    // For the cases' steps.
    using PanelTest::console;
    using PanelTest::driver;
    using PanelTest::openBinding;

    // Presses "Remove" in the binding's view form, opening its header first when it
    // is closed (Dear ImGui remembers a header open after its binding went).
    void removeOnPage(std::int32_t slot, const char* header) {
        if (driver.find("Remove", inBinding(slot)) == nullptr) {
            openBinding(slot, header);
        }
        driver.click("Remove", inBinding(slot));
        driver.frame();
    }
};

TEST_F(PanelUndo, UndoBindsTheRemovedCodeBackAndSavesIt) {
    console({"gv_bind 3 abc", "gv_bind 5 other"});
    EXPECT_EQ(driver.findText(kRemovedAbc), nullptr) << "nothing removed yet";
    removeOnPage(3, "Preset 4");
    EXPECT_EQ(bindingFileBytes(), "5 other\r\n");
    const DrawnText* removed = driver.findText(kRemovedAbc);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->colour, ImGui::ColorConvertFloat4ToU32(driver.context()->Style.Colors[ImGuiCol_Text]));
    const UiItem& undo = driver.item("Undo");
    EXPECT_GT(undo.rect.Min.x, removed->rect.Max.x) << "the button follows the line";
    EXPECT_LT(undo.rect.Min.y, removed->rect.Max.y) << "on the same line";
    EXPECT_LT(removed->rect.Max.y, driver.item("Preset 6", inBinding(5)).rect.Min.y) << "above the list";
    EXPECT_EQ(driver.findText("Manage your preset bindings below"), nullptr) << "in the subtitle's place";

    FileWriteCounter writes(bindingFile());
    driver.click("Undo");
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(bindingFileBytes(), "3 abc\r\n5 other\r\n");
    driver.frame();
    EXPECT_NE(driver.find("Preset 4", inBinding(3)), nullptr);
    EXPECT_EQ(driver.findText(kRemovedAbc), nullptr) << "undone, the offer ends";
    EXPECT_EQ(driver.find("Undo"), nullptr);
    EXPECT_EQ(console({"gv_list"}), (Lines{"Slot 3 -> abc", "Slot 5 -> other"}));
}

// The offer comes and goes without moving anything on the page: the line in the
// subtitle's place is as high as the subtitle. A click aimed at the list or the
// form lands where it was aimed even when a change on another thread ends the
// offer between the aim and the press.
TEST_F(PanelUndo, TheOfferMovesNothingOnThePage) {
    console({"gv_bind 1 first", "gv_bind 3 abc", "gv_bind 5 other"});
    openBinding(3, "Preset 4");
    // Preset 2 stands above the binding removed; the list's frame keeps its height.
    const float listTop = driver.item("Preset 2", inBinding(1)).rect.Min.y;
    const float addTop = driver.item("Add Binding").rect.Min.y;
    driver.click("Remove", inBinding(3));
    driver.frame();
    ASSERT_NE(driver.findText(kRemovedAbc), nullptr);
    EXPECT_EQ(driver.item("Preset 2", inBinding(1)).rect.Min.y, listTop);
    EXPECT_EQ(driver.item("Add Binding").rect.Min.y, addTop);
    console({"gv_bind 9 ends"});
    ASSERT_EQ(driver.findText(kRemovedAbc), nullptr);
    EXPECT_EQ(driver.item("Preset 2", inBinding(1)).rect.Min.y, listTop);
    EXPECT_EQ(driver.item("Add Binding").rect.Min.y, addTop);
}

// The last binding removed: the offer stands above "No bindings yet".
TEST_F(PanelUndo, UndoOfTheOnlyBindingRefillsTheList) {
    console({"gv_bind 3 abc"});
    removeOnPage(3, "Preset 4");
    ASSERT_NE(driver.findText("No bindings yet. Add one below!"), nullptr);
    ASSERT_NE(driver.findText(kRemovedAbc), nullptr);
    driver.click("Undo");
    EXPECT_EQ(bindingFileBytes(), "3 abc\r\n");
}

// A code from the file comes back byte for byte, even one the console could not
// bind (a lone CR, trailing blanks); a long code is shown cut, as the list shows it.
TEST_F(PanelUndo, UndoRestoresTheCodesOwnBytes) {
    const std::string file = "3 ab\rcd  \r\n7 " + longCode(600) + "\r\n";
    loadPluginWithBindingFile(file);
    removeOnPage(7, "Preset 8");
    EXPECT_NE(driver.findText("Removed Preset 8: " + longCode(37) + "..."), nullptr);
    driver.click("Undo");
    EXPECT_EQ(bindingFileBytes(), file);

    removeOnPage(3, "Preset 4");
    EXPECT_EQ(bindingFileBytes(), "7 " + longCode(600) + "\r\n");
    driver.click("Undo");
    EXPECT_EQ(bindingFileBytes(), file);
}

// Any other change of the table ends the offer, so "Undo" never writes over a
// binding made since: the console's and the page's, and a load of the file. What
// changes no binding leaves it. A second "Remove" offers its own binding instead.
TEST_F(PanelUndo, AnyOtherChangeEndsTheOffer) {
    struct Case {
        const char* name;
        std::function<void(PanelUndo&)> act;
        const char* offered; // what the offer says afterwards; null: none
    };
    const Case cases[] = {
        {"gv_bind of another slot", [](PanelUndo& t) { t.console({"gv_bind 7 x"}); }, nullptr},
        {"gv_bind of the removed slot", [](PanelUndo& t) { t.console({"gv_bind 3 new"}); }, nullptr},
        {"gv_unbind", [](PanelUndo& t) { t.console({"gv_unbind 5"}); }, nullptr},
        {"gv_bind_current",
         [](PanelUndo& t) {
             t.console({"cl_itemmod_code worn", "gv_bind_current 7"});
         },
         nullptr},
        {"gv_reload", [](PanelUndo& t) { t.console({"gv_reload"}); }, nullptr},
        {"Add Binding",
         [](PanelUndo& t) {
             t.driver.click("##newcode");
             t.driver.type("added");
             t.driver.click("Add Binding");
         },
         nullptr},
        {"Save in the edit form",
         [](PanelUndo& t) {
             if (t.driver.find("Edit", inBinding(5)) == nullptr) {
                 t.openBinding(5, "Preset 6");
             }
             t.driver.click("Edit", inBinding(5));
             t.driver.frame();
             t.driver.click("Save", inBinding(5));
         },
         nullptr},
        {"a second Remove", [](PanelUndo& t) { t.removeOnPage(5, "Preset 6"); }, "Removed Preset 6: other"},
        {"an equip", [](PanelUndo& t) { t.console({"garage_equip 5"}); }, kRemovedAbc},
        {"gv_apply and gv_list",
         [](PanelUndo& t) {
             t.console({"gv_apply 5", "gv_list"});
         },
         kRemovedAbc},
        {"gv_unbind of a slot without a binding", [](PanelUndo& t) { t.console({"gv_unbind 42"}); }, kRemovedAbc},
        {"gv_bind_current of the code bound already",
         [](PanelUndo& t) {
             t.console({"cl_itemmod_code other", "gv_bind_current 5"});
         },
         kRemovedAbc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console({"gv_unbind 7", "gv_bind 3 abc", "gv_bind 5 other"});
        removeOnPage(3, "Preset 4");
        ASSERT_NE(driver.findText(kRemovedAbc), nullptr);
        c.act(*this);
        driver.frame();
        if (c.offered) {
            EXPECT_NE(driver.findText(c.offered), nullptr);
            EXPECT_NE(driver.find("Undo"), nullptr);
        } else {
            for (const DrawnText& text : driver.texts()) {
                EXPECT_EQ(text.text.rfind("Removed Preset", 0), std::string::npos) << text.text;
            }
            EXPECT_EQ(driver.find("Undo"), nullptr);
        }
        if (c.offered != kRemovedAbc) {
            EXPECT_EQ(driver.findText(kRemovedAbc), nullptr);
        }
    }
}
