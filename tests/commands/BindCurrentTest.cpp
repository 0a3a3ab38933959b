// gv_bind_current typed at the sandbox console: it binds the code Item Mod's
// variable holds, under gv_bind's rules, and says in one line why it bound nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bindings/ConsoleCommands.h"
#include "host/CVarManagerWrapper.h"
#include "host/CVarWrapper.h"
#include "tests/support/SandboxSession.h"

namespace {

using gorvane::kBindCurrentNoCode;
using gorvane::kBindCurrentNoItemMod;
using gorvane::kBindCurrentNothingEquipped;
using gorvane::kItemModCodeVariable;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

class BindCurrentTest : public testing::Test {
protected:
    void SetUp() override { session.load(); }

    Lines list() { return session.run({"gv_list"}); }
    std::string fileBytes() const { return readFileBytes(session.bindingFile()); }

    SandboxSession session;
};

// The code is the whole rest of Item Mod's line, blanks included.
TEST_F(BindCurrentTest, BindsTheWornCodeToTheEquippedPreset) {
    session.run({"cl_itemmod_code abc def", "garage_equip 2"});
    EXPECT_TRUE(session.run({"gv_bind_current"}).empty());
    EXPECT_EQ(list(), Lines{"Slot 2 -> abc def"});
    EXPECT_EQ(fileBytes(), "2 abc def\r\n");

    // The binding is the code as it was: Item Mod changing later leaves it be.
    session.run({"cl_itemmod_code other"});
    EXPECT_EQ(list(), Lines{"Slot 2 -> abc def"});
}

// Switched off, an equip is still seen: the code worn now is bound to the preset
// worn now, never over the one equipped before switching off.
TEST_F(BindCurrentTest, BindsToThePresetEquippedWhileSwitchedOff) {
    session.run({"gv_bind 2 WhiteFennecCode", "garage_equip 2", "gv_enabled 0", "garage_equip 5",
                 "cl_itemmod_code RedMerc", "gv_bind_current"});
    EXPECT_EQ(list(), (Lines{"Slot 2 -> WhiteFennecCode", "Slot 5 -> RedMerc"}));
    EXPECT_EQ(fileBytes(), "2 WhiteFennecCode\r\n5 RedMerc\r\n");
}

// A given slot wins over the equipped one and needs no equip at all.
TEST_F(BindCurrentTest, BindsToAGivenSlot) {
    session.run({"cl_itemmod_code first", "gv_bind_current 7"});
    EXPECT_EQ(list(), Lines{"Slot 7 -> first"});

    session.run({"garage_equip 1", "cl_itemmod_code second", "gv_bind_current -1", "gv_bind_current 7"});
    EXPECT_EQ(list(), (Lines{"Slot -1 -> second", "Slot 7 -> second"}));
    EXPECT_EQ(fileBytes(), "-1 second\r\n7 second\r\n");
}

// Each refusal prints its one line and leaves the table and the file as they were;
// a slot that is no number is refused as gv_bind refuses it, without a word. Each
// case in a fresh host, whose Item Mod wears no code and whose garage equipped nothing.
TEST(BindCurrentRefusals, RefuseWithOneLineAndChangeNothing) {
    struct Case {
        Lines lines;
        Lines output;
    };
    const Case cases[] = {
        {{"cl_itemmod_code worn", "gv_bind_current"}, {kBindCurrentNothingEquipped}},
        {{"garage_equip 3", "gv_bind_current"}, {kBindCurrentNoCode}},
        {{"garage_equip 3", "gv_bind_current 5"}, {kBindCurrentNoCode}},
        {{"cl_itemmod_code worn", "gv_bind_current x"}, {}},
        // The equip put slot 4's code on: it is the look worn, and binding it again
        // would bind nothing new.
        {{"garage_equip 4", "gv_bind_current"}, {gorvane::bindCurrentSameCodeLine(4)}},
        {{"cl_itemmod_code keep", "gv_bind_current 4"}, {gorvane::bindCurrentSameCodeLine(4)}},
        {{"cl_itemmod_code worn", "garage_equip 3", "gv_bind_current three"}, {}},
    };
    for (const Case& c : cases) {
        SandboxSession fresh;
        fresh.load();
        fresh.run({"gv_bind 4 keep"});
        const Lines lastLine(c.lines.end() - 1, c.lines.end());
        fresh.run(Lines(c.lines.begin(), c.lines.end() - 1));
        EXPECT_EQ(fresh.run(lastLine), c.output) << c.lines.back();
        EXPECT_EQ(fresh.run({"gv_list"}), Lines{"Slot 4 -> keep"}) << c.lines.back();
        EXPECT_EQ(readFileBytes(fresh.bindingFile()), "4 keep\r\n") << c.lines.back();
    }
}

// A game without Item Mod has no cl_itemmod_code: the command says so, equipped
// preset or given slot alike.
TEST(BindCurrentWithoutItemMod, RefusesWhenTheVariableIsMissing) {
    SandboxSession session(GORVANE_PLUGIN_PATH, fs::temp_directory_path(), sandbox::ItemModPresence::Missing);
    session.load();
    EXPECT_EQ(session.run({"garage_equip 0", "gv_bind_current"}), Lines{kBindCurrentNoItemMod});
    EXPECT_EQ(session.run({"gv_bind_current 3"}), Lines{kBindCurrentNoItemMod});
    EXPECT_EQ(session.run({"gv_list"}), Lines{"No bindings."});
    EXPECT_FALSE(fs::exists(session.bindingFile()));
}

// gv_bind's storing rule decides: a code the file could not give back is refused
// with gv_bind's line; one the console could never be sent is stored, as gv_bind
// stores it. A console line cannot set a line break, the plug-in's own handle can.
TEST_F(BindCurrentTest, FollowsGvBindsStoringRule) {
    session.plugin().consoleHandle->getCvar(kItemModCodeVariable).setValue(std::string("a\nb"));
    EXPECT_EQ(session.run({"gv_bind_current 1"}), Lines{"Binding not stored: it contains a line break"});
    EXPECT_EQ(list(), Lines{"No bindings."});
    EXPECT_FALSE(fs::exists(session.bindingFile()));

    session.plugin().consoleHandle->getCvar(kItemModCodeVariable).setValue(std::string("a;b"));
    session.run({"gv_bind_current 1"});
    EXPECT_EQ(list(), Lines{"Slot 1 -> a;b"});
    EXPECT_EQ(fileBytes(), "1 a;b\r\n");
}

} // namespace
