// gv_report's block from its facts, and the player's folder names masked out of
// the data folder's path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bindings/BindingTable.h"
#include "bindings/BugReport.h"
#include "bindings/GarageMemory.h"

using namespace gorvane;

namespace {

using Lines = std::vector<std::string>;

// Both report tests start from these facts. switching, following and verbose are left as
// ReportFacts sets them, so the first test also pins those defaults: on, on and 0.
ReportFacts everythingKnown() {
    ReportFacts facts;
    facts.version = "1.1.1";
    facts.platform = "Windows x64";
    facts.dataFolder = "%APPDATA%\\bakkesmod\\bakkesmod\\data";
    // State, detail, and whether the last save failed. The detail is printed as given, so its
    // counts need not agree with the three presets below.
    facts.bindingFile = {ReportedFile::State::Loaded, "5 bindings", false};
    facts.namesFile = {ReportedFile::State::Loaded, "5 presets, 4 bindings named, 1 set aside", false};
    facts.equips = 7;
    facts.lastEquipIndex = 3;
    facts.codeVariable = true;
    facts.enabledVariable = true;
    // The line feed must come out as \x0A, or one preset would take two lines of the report; the
    // empty name must still show as a pair of quotes.
    facts.presets = std::vector<std::string>{"Red", "Two\nlines", ""};
    facts.gameEquippedIndex = 3;
    return facts;
}

} // namespace

TEST(BugReport, EverythingKnown) {
    EXPECT_EQ(bugReportLines(everythingKnown()),
              (Lines{"Gorvane report (paste it into your bug report):", "Gorvane 1.1.1 (Windows x64)",
                     "Data folder: %APPDATA%\\bakkesmod\\bakkesmod\\data", "preset_bindings.cfg: loaded, 5 bindings",
                     "preset_bindings.names.cfg: loaded, 5 presets, 4 bindings named, 1 set aside",
                     "Switching: on; following: on; gv_verbose: 0", "Equip hook: fired 7 times, last index 3",
                     "Item Mod: cl_itemmod_code found, cl_itemmod_enabled found",
                     "Garage: 3 presets; the game's equipped preset is index 3", "slot 0 (Preset 1): \"Red\"",
                     "slot 1 (Preset 2): \"Two\\x0Alines\"", "slot 2 (Preset 3): \"\"", "End of Gorvane report"}));
}

// Each line that changes with what is known, with the lines around it as above.
TEST(BugReport, WhatIsNotKnownOrWentWrongIsSaid) {
    ReportFacts facts = everythingKnown();
    facts.platform = "Linux";
    facts.bindingFile = {ReportedFile::State::Unreadable, "", false};
    // A failed save is told beside the state, not in its place, so a missing file gets both.
    facts.namesFile = {ReportedFile::State::Missing, "", true};
    facts.switching = false;
    facts.following = false;
    facts.verbose = true;
    // lastEquipIndex still holds 3 from the full facts; with no equips the line must leave it out.
    facts.equips = 0;
    facts.codeVariable = false;
    // With no preset list the reason replaces the count, the equipped index is left out although
    // it is still 3, and no slot lines follow: 10 lines against 13 above.
    facts.presets.reset();
    facts.garageUnreadable = "preset 2 is null";
    const Lines lines = bugReportLines(facts);
    EXPECT_EQ(
        lines,
        (Lines{"Gorvane report (paste it into your bug report):", "Gorvane 1.1.1 (Linux)",
               "Data folder: %APPDATA%\\bakkesmod\\bakkesmod\\data", "preset_bindings.cfg: could not be read",
               "preset_bindings.names.cfg: missing; last save failed", "Switching: off; following: off; gv_verbose: 1",
               "Equip hook: not fired yet", "Item Mod: cl_itemmod_code missing, cl_itemmod_enabled found",
               "Garage: not readable (preset 2 is null)", "End of Gorvane report"}));

    // One equip and one preset check the singular words. garageUnreadable still holds its text,
    // but a list that is present wins over it.
    facts.equips = 1;
    facts.lastEquipIndex = -1;
    facts.presets = std::vector<std::string>{"Solo"};
    facts.gameEquippedIndex.reset();
    const Lines one = bugReportLines(facts);
    // Lines are picked by position: six lines come before the hook's, so a new one above it shifts
    // these three indexes.
    EXPECT_EQ(one[6], "Equip hook: fired 1 time, last index -1");
    EXPECT_EQ(one[8], "Garage: 1 preset; the game's equipped preset is none");
    EXPECT_EQ(one[9], "slot 0 (Preset 1): \"Solo\"");
}

TEST(BugReport, ThePlayersOwnFolderIsMasked) {
    struct Case {
        const char* folder;
        const char* appData;
        const char* userProfile;
        const char* home;
        const char* shown;
    };
    // The first row fits both APPDATA and the user's profile and must take APPDATA, the deeper of
    // the two; trying the profile first would give %USERPROFILE%\AppData\Roaming and the rest.
    const Case cases[] = {
        {"C:\\Users\\Bob\\AppData\\Roaming\\bakkesmod\\bakkesmod\\data", "C:\\Users\\Bob\\AppData\\Roaming",
         "C:\\Users\\Bob", "", "%APPDATA%\\bakkesmod\\bakkesmod\\data"},
        // Windows compares folder names without case.
        {"c:\\users\\bob\\appdata\\roaming\\bakkesmod\\data", "C:\\Users\\Bob\\AppData\\Roaming", "", "",
         "%APPDATA%\\bakkesmod\\data"},
        // Outside APPDATA, the user's profile.
        {"C:\\Users\\Bob\\Games\\bakkesmod\\data", "C:\\Users\\Bob\\AppData\\Roaming", "C:\\Users\\Bob", "",
         "%USERPROFILE%\\Games\\bakkesmod\\data"},
        // A variable ending in a separator still masks.
        {"C:\\Users\\Bob\\data", "", "C:\\Users\\Bob\\", "", "%USERPROFILE%\\data"},
        // Only where a folder name ends: Bob2 is not Bob.
        {"C:\\Users\\Bob2\\data", "", "C:\\Users\\Bob", "", "C:\\Users\\Bob2\\data"},
        {"/home/bob/.local/share/gorvane-sandbox", "", "", "/home/bob", "~/.local/share/gorvane-sandbox"},
        {"/home/bob", "", "", "/home/bob", "~"},
        {"/home/bobby/data", "", "", "/home/bob", "/home/bobby/data"},
        // HOME compares with case, as Linux does.
        {"/Home/Bob/data", "", "", "/home/bob", "/Home/Bob/data"},
        // Unset variables mask nothing.
        {"/srv/data", "", "", "", "/srv/data"},
        {"D:\\data", "", "", "/", "D:\\data"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(maskedFolder(c.folder, c.appData, c.userProfile, c.home), c.shown) << c.folder;
    }
}

TEST(BugReport, TheNamesFileIsSummedUpByWhatCounts) {
    BindingTable table{{0, "c0"}, {1, "c1"}, {2, "edited by hand"}};
    GarageMemory memory;
    // A list that was never set reads "no list", not "0 presets", and the table's three bindings
    // alone name nothing: the count needs entries in memory.named.
    EXPECT_EQ(namesFileSummary(memory, table), "no list, 0 bindings named, 0 set aside");
    memory.list = std::vector<std::string>{"Red", "Blue", "Gold"};
    memory.named = {{0, {"Red", "c0"}}, {1, {"Blue", "c1"}}, {2, {"Gold", "c2"}}};
    // Slot 4 has no binding in the table, yet this entry is counted: what is set aside is not held
    // against the table as named entries are.
    memory.aside.push_back({4, AsideReason::Gone, "Black", "c4", 1});
    // Slot 2's entry remembers another code than the table's: it no longer counts.
    EXPECT_EQ(namesFileSummary(memory, table), "3 presets, 2 bindings named, 1 set aside");
}
