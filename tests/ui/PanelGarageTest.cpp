// The garage's parts of the page, with the plug-in reading a sandbox garage: the
// names beside the headers and in the Add form, the bindings set aside with their
// buttons, the told lines with "Dismiss", the following checkbox, and the one read
// an opened page asks for. Garage changes go through the console's garage_*
// commands; both files are read back from disk.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/ui/PanelTest.h"

namespace {

using Lines = std::vector<std::string>;

const Lines kFive = {"Red", "Blue", "Green", "Gold", "Black"};
const std::string kFiveBound = "0 c0\r\n1 c1\r\n2 c2\r\n3 c3\r\n4 c4\r\n";
const char* const kList = "Host settings/BindingsList";
const char* const kFollowLabel = "Bindings follow their garage presets (gv_follow_presets)";
const char* const kFollowingOff = "Following is off: bindings stay on their preset numbers.";

// The names file after Green (Preset 3) was deleted and followed, without its
// aside line; and that line.
const std::string kFourNamed = "preset 0 \"Red\"\r\npreset 1 \"Blue\"\r\npreset 2 \"Gold\"\r\npreset 3 \"Black\"\r\n";
const std::string kGreenDeletedNames = kFourNamed + "bound 0 \"Red\" \"c0\"\r\nbound 1 \"Blue\" \"c1\"\r\n" +
                                       "bound 2 \"Gold\" \"c3\"\r\nbound 3 \"Black\" \"c4\"\r\n";
const std::string kGreenAside = "aside 2 gone \"Green\" \"c2\"\r\n";

ImU32 u32(const ImVec4& colour) {
    return ImGui::ColorConvertFloat4ToU32(colour);
}

const ImU32 kNameColour = u32(ImVec4(1.0f, 0.85f, 0.55f, 1.0f));
const ImU32 kWarningColour = u32(ImVec4(1.0f, 0.3f, 0.3f, 1.0f));

// A child window's name is its parent's path, its own name and a suffix.
bool inList(std::string_view window) {
    return window.rfind(kList, 0) == 0;
}

bool onOneLine(const ImRect& a, const ImRect& b) {
    const float middle = a.GetCenter().y;
    return middle > b.Min.y && middle < b.Max.y;
}

} // namespace

class PanelGarage : public PanelTest {
protected:
    // The five presets in the garage and bound, read once the plug-in loaded.
    void SetUp() override {
        host.garage().setPresets(kFive);
        ASSERT_TRUE(writeFileBytes(bindingFile(), kFiveBound));
        PanelTest::SetUp();
        settle();
        driver.frame();
    }

    // A player's first load with this garage and this binding file: no names file yet.
    void startWith(const Lines& garage, const std::string& bindings) {
        host.unloadPlugin();
        std::filesystem::remove(namesFile());
        host.garage().setPresets(garage);
        ASSERT_TRUE(writeFileBytes(bindingFile(), bindings));
        loadPluginAgain();
        settle();
        driver.frame();
    }

    void drawPageFrame(BakkesMod::Plugin::PluginSettingsWindow& page) override {
        if (pageShown) {
            page.drawSettings();
        }
    }

    // Frames without the page, then the page again, and the read it posted run.
    void reopenPage() {
        pageShown = false;
        driver.frame();
        pageShown = true;
        driver.frame();
        settle();
        driver.frame();
    }

    std::filesystem::path namesFile() const { return folder.path() / "preset_bindings.names.cfg"; }

    // Green deleted from the garage and followed: its binding set aside.
    void deleteGreen() {
        run({"garage_delete 2"});
        reopenPage();
        ASSERT_EQ(readFileBytes(namesFile()), kGreenDeletedNames + kGreenAside);
    }

    void setAddFormNumber(const char* number) {
        driver.click("##newslot");
        driver.type(number);
        driver.press(ImGuiKey_Enter);
        driver.frame();
    }

    // Drawn outside the bindings list.
    const DrawnText* pageText(std::string_view text) const {
        for (const DrawnText& drawn : driver.texts()) {
            if (drawn.text == text && !inList(drawn.window)) {
                return &drawn;
            }
        }
        return nullptr;
    }

    // An item outside the bindings list, whatever its identity's scope.
    const UiItem* pageItem(std::string_view label) const {
        for (const UiItem& item : driver.items()) {
            if (item.label == label && !inList(item.windowName)) {
                return &item;
            }
        }
        return nullptr;
    }

    // The visible part of the bindings list.
    ImRect listView() const { return driver.item("Preset 1", inBinding(0)).clipRect; }

    ImU32 hintColour() const { return u32(driver.context()->Style.Colors[ImGuiCol_TextDisabled]); }

    std::size_t executeCalls() const {
        const std::vector<sandbox::HostCall> calls = host.hostCalls();
        return static_cast<std::size_t>(std::count_if(
            calls.begin(), calls.end(), [](const sandbox::HostCall& call) { return call.name == "Execute"; }));
    }

    bool pageShown = true;
};

// Each bound preset's header carries its name on its line, after the label, in
// the name's colour, quoted and escaped; the label stays "Preset N" whatever the
// name holds. Presets without a binding show no header and no name.
TEST_F(PanelGarage, NamesStandBesideTheirHeaders) {
    const std::string sixtyBytes = longCode(60);
    startWith({"Red##Hot", "Blue", "Line\nBreak", "Gold", sixtyBytes}, "0 a\r\n2 b\r\n4 c\r\n");
    struct Case {
        std::int32_t slot;
        const char* header;
        std::string shown;
    };
    const Case cases[] = {
        {0, "Preset 1", "\"Red##Hot\""},
        {2, "Preset 3", "\"Line\\x0ABreak\""},
        {4, "Preset 5", "\"" + sixtyBytes.substr(0, 37) + "...\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const UiItem& header = driver.item(c.header, inBinding(c.slot));
        EXPECT_EQ(header.label, c.header) << "the name is never part of the label";
        const DrawnText* label = driver.findText(c.header, kList);
        const DrawnText* name = driver.findText(c.shown, kList);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->colour, kNameColour);
        EXPECT_TRUE(onOneLine(name->rect, header.rect)) << "on the header's line";
        EXPECT_GT(name->rect.Min.x, label->rect.Max.x) << "after the label";
    }
    for (const char* unbound : {"\"Blue\"", "\"Gold\""}) {
        EXPECT_EQ(driver.findText(unbound, kList), nullptr) << unbound;
    }
}

// A rename reaches the page at the next read, posted by the page opening again or
// by a binding made; the open header stays open under its new name.
TEST_F(PanelGarage, ARenameKeepsAnOpenHeaderOpen) {
    struct Case {
        const char* trigger;
        const char* oldName;
        const char* newName;
    };
    const Case cases[] = {{"page opened again", "\"Green\"", "Lime"}, {"gv_bind", "\"Lime\"", "Jade"}};
    openBinding(2, "Preset 3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        ASSERT_TRUE(driver.item("Preset 3", inBinding(2)).opened());
        console({std::string("garage_rename 2 ") + c.newName});
        settle();
        driver.frame();
        ASSERT_NE(driver.findText(c.oldName, kList), nullptr) << "not read yet";
        if (c.trigger == std::string("gv_bind")) {
            console({"gv_bind 9 c9"});
            settle();
            driver.frame();
        } else {
            reopenPage();
        }
        EXPECT_NE(driver.findText(std::string("\"") + c.newName + "\"", kList), nullptr);
        EXPECT_EQ(driver.findText(c.oldName, kList), nullptr);
        EXPECT_TRUE(driver.item("Preset 3", inBinding(2)).opened());
        EXPECT_NE(driver.findText("Console slot: 2", kList), nullptr) << "its form still drawn";
    }
}

TEST_F(PanelGarage, AClickOnANameTogglesItsHeader) {
    EXPECT_FALSE(driver.item("Preset 4", inBinding(3)).opened());
    driver.click(*driver.findText("\"Gold\"", kList));
    driver.frame();
    EXPECT_TRUE(driver.item("Preset 4", inBinding(3)).opened());
    EXPECT_NE(driver.findText("Console slot: 3", kList), nullptr);
    driver.click(*driver.findText("\"Gold\"", kList));
    driver.frame();
    EXPECT_FALSE(driver.item("Preset 4", inBinding(3)).opened());
}

// After the number field, on its line: the garage's name at that number, or a grey
// "(not in the garage)" past the list's end.
TEST_F(PanelGarage, TheAddFormNamesItsPreset) {
    struct Case {
        const char* number;
        const char* shown;
        bool named;
    };
    const Case cases[] = {
        {"1", "\"Red\"", true},
        {"5", "\"Black\"", true},
        {"6", "(not in the garage)", false},
        {"50", "(not in the garage)", false},
        {"3", "\"Green\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        setAddFormNumber(c.number);
        const DrawnText* shown = pageText(c.shown);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->colour, c.named ? kNameColour : hintColour());
        const UiItem& field = driver.item("##newslot");
        EXPECT_TRUE(onOneLine(shown->rect, field.rect));
        EXPECT_GT(shown->rect.Min.x, field.rect.Max.x);
    }
    EXPECT_EQ(pageText("\"Red\""), nullptr) << "one name at a time";
}

// A garage never read shows no name in the Add form, not even "(not in the garage)".
TEST_F(PanelGarage, TheAddFormNamesNothingBeforeAListWasRead) {
    host.garage().setReading(sandbox::GarageReading::NullPresetList);
    startWith(kFive, kFiveBound);
    reopenPage();
    EXPECT_EQ(pageText("\"Red\""), nullptr);
    EXPECT_EQ(pageText("(not in the garage)"), nullptr);
    EXPECT_EQ(driver.findText("\"Red\"", kList), nullptr) << "nor beside the headers";
    EXPECT_NE(driver.findText("Preset 1", kList), nullptr);
}

// Scenario 1 of the garage's design, then each way out of "Set aside": Remove
// forgets the binding, the Bind button binds its code to the Add form's number
// (scenario 18 on Preset 5, past the list's end, and replacing Preset 4's code),
// and the read it posts names what it bound.
TEST_F(PanelGarage, ASetAsideBindingIsRemovedOrBoundAgain) {
    struct Case {
        const char* name;
        const char* number;
        const char* button;
        std::string bindingFileAfter;
        std::string namesFileAfter;
    };
    const Case cases[] = {
        {"Remove", "1", "Remove", "0 c0\r\n1 c1\r\n2 c3\r\n3 c4\r\n", kGreenDeletedNames},
        {"18 bind to Preset 5", "5", "Bind to Preset 5", "0 c0\r\n1 c1\r\n2 c3\r\n3 c4\r\n4 c2\r\n",
         kGreenDeletedNames},
        {"bind to Preset 4, replacing", "4", "Bind to Preset 4", "0 c0\r\n1 c1\r\n2 c3\r\n3 c2\r\n",
         kFourNamed + "bound 0 \"Red\" \"c0\"\r\nbound 1 \"Blue\" \"c1\"\r\nbound 2 \"Gold\" \"c3\"\r\n" +
             "bound 3 \"Black\" \"c2\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(kFive, kFiveBound);
        deleteGreen();
        setAddFormNumber(c.number);

        const DrawnText* heading = pageText("Set aside (1)");
        const DrawnText* entry = pageText("\"Green\" (was Preset 3)");
        const DrawnText* reason = pageText("Its preset is no longer in the garage.");
        const DrawnText* code = pageText("c2");
        ASSERT_NE(heading, nullptr);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(reason, nullptr);
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(reason->colour, kWarningColour);
        EXPECT_GT(heading->rect.Min.y, listView().Max.y) << "under the list";
        EXPECT_LT(heading->rect.Max.y, entry->rect.Min.y);
        EXPECT_LT(entry->rect.Max.y, reason->rect.Min.y);
        EXPECT_LT(reason->rect.Max.y, code->rect.Min.y);
        const std::string bindLabel = std::string("Bind to Preset ") + c.number;
        ASSERT_NE(pageItem(bindLabel), nullptr);
        ASSERT_NE(pageItem("Remove"), nullptr);
        const std::string replaceLine =
            std::string("Preset ") + c.number + " already has a code: '" + bindLabel + "' will replace it.";
        const DrawnText* replace = pageText(replaceLine);
        if (c.number == std::string("5")) {
            EXPECT_EQ(replace, nullptr) << "Preset 5 has no code";
        } else {
            ASSERT_NE(replace, nullptr);
            EXPECT_EQ(replace->colour, hintColour());
        }

        driver.click(pageItem(c.button)->rect.GetCenter());
        settle();
        driver.frame();
        EXPECT_EQ(pageText("Set aside (1)"), nullptr);
        EXPECT_EQ(pageText("\"Green\" (was Preset 3)"), nullptr);
        EXPECT_EQ(pageItem(bindLabel), nullptr);
        EXPECT_EQ(readFileBytes(bindingFile()), c.bindingFileAfter);
        EXPECT_EQ(readFileBytes(namesFile()), c.namesFileAfter);
    }
}

// What a read moved is listed under "Your Bindings" until "Dismiss".
TEST_F(PanelGarage, NotesOfAMoveShowUntilDismissed) {
    const Lines told = {
        "\"Blue\" moved from Preset 2 to Preset 5; its binding moved with it.",
        "\"Green\" moved from Preset 3 to Preset 2; its binding moved with it.",
        "\"Gold\" moved from Preset 4 to Preset 3; its binding moved with it.",
        "\"Black\" moved from Preset 5 to Preset 4; its binding moved with it.",
    };
    EXPECT_EQ(pageItem("Dismiss"), nullptr) << "nothing told yet";
    run({"garage_move 1 4"});
    reopenPage();
    const float heading = pageText("Your Bindings")->rect.Max.y;
    float above = heading;
    for (const std::string& line : told) {
        const DrawnText* note = pageText(line);
        ASSERT_NE(note, nullptr) << line;
        EXPECT_GT(note->rect.Min.y, above) << line;
        above = note->rect.Max.y;
    }
    const UiItem* dismiss = pageItem("Dismiss");
    ASSERT_NE(dismiss, nullptr);
    EXPECT_GT(dismiss->rect.Min.y, above);
    EXPECT_LT(dismiss->rect.Max.y, listView().Min.y);

    driver.click(dismiss->rect.GetCenter());
    driver.frame();
    for (const std::string& line : told) {
        EXPECT_EQ(pageText(line), nullptr) << line;
    }
    EXPECT_EQ(pageItem("Dismiss"), nullptr);
    EXPECT_NE(driver.findText("\"Blue\"", kList), nullptr) << "the names stay";
}

TEST_F(PanelGarage, FollowCheckboxSetsGvFollowPresetsAndTheGreyLine) {
    EXPECT_TRUE(driver.item(kFollowLabel).checked());
    EXPECT_EQ(pageText(kFollowingOff), nullptr);
    driver.click(kFollowLabel);
    driver.frame();
    EXPECT_FALSE(driver.item(kFollowLabel).checked());
    EXPECT_EQ(console({"gv_follow_presets"}), Lines{"gv_follow_presets = 0"});
    const DrawnText* off = pageText(kFollowingOff);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->colour, hintColour());

    driver.click(kFollowLabel);
    driver.frame();
    EXPECT_EQ(console({"gv_follow_presets"}), Lines{"gv_follow_presets = 1"});
    EXPECT_EQ(pageText(kFollowingOff), nullptr);

    console({"gv_follow_presets 0"});
    EXPECT_FALSE(driver.item(kFollowLabel).checked()) << "the console's value drawn";
}

// An open page reads the garage once, however many frames it stays open; each
// opening reads once more. Every read posted runs before the next frame, so a
// second post could not hide behind one still pending.
TEST_F(PanelGarage, OpeningThePagePostsOneRead) {
    pageShown = false;
    driver.frame();
    host.clearHostCalls();
    pageShown = true;
    for (int frame = 0; frame < 100; ++frame) {
        driver.frame();
        settle();
    }
    EXPECT_EQ(executeCalls(), 1u);

    pageShown = false;
    for (int frame = 0; frame < 3; ++frame) {
        driver.frame();
        settle();
    }
    EXPECT_EQ(executeCalls(), 1u) << "a closed page reads nothing";
    pageShown = true;
    for (int frame = 0; frame < 100; ++frame) {
        driver.frame();
        settle();
    }
    EXPECT_EQ(executeCalls(), 2u);
}
