// Bindings follow their garage presets, through the sandbox's console and garage:
// the garage changed with garage_* commands, read at an equip, both files read back
// from disk, what the console told, and what each equip applies afterwards. The
// expected files and lines are written here from the names file's format and the
// told texts, row by row from the scenarios the feature was designed on.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/SandboxSession.h"

namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Five distinct names, so a preset can be told apart by name wherever it moves. A name's position
// here is its slot, counted from 0, while the told texts count presets from 1: Green is slot 2 and
// Preset 3.
const Lines kFive = {"Red", "Blue", "Green", "Gold", "Black"};
// Each code carries the number of the slot it was first bound to, so a moved binding shows where
// it came from: "2 c3" after a change means that the code of old slot 3 now sits at slot 2. The
// line ends are part of what is compared, since the files are checked byte for byte.
const std::string kFiveBound = "0 c0\r\n1 c1\r\n2 c2\r\n3 c3\r\n4 c4\r\n";

// The names file's lines, as its format has them.
std::string preset(int index, const std::string& name) {
    return "preset " + std::to_string(index) + " \"" + name + "\"\r\n";
}
// The position in the list becomes the index, so presets({"Red", "Blue"}) gives preset 0 "Red" and
// then preset 1 "Blue". The expected list after a change is therefore written simply as the names
// in their new order.
std::string presets(const Lines& names) {
    std::string lines;
    for (std::size_t index = 0; index < names.size(); ++index) {
        lines += preset(static_cast<int>(index), names[index]);
    }
    return lines;
}
// The slot counts from 0 as in the binding file: bound(2, "Gold", "c3") gives bound 2 "Gold" "c3".
// A row must keep these lines in step with its expected binding file, except for slots beyond the
// garage's list, which are never named.
std::string bound(int slot, const std::string& name, const std::string& code) {
    return "bound " + std::to_string(slot) + " \"" + name + "\" \"" + code + "\"\r\n";
}
// The slot is the one the binding had before it was set aside, which another preset may hold by
// now: after Green's delete, slot 2 appears both in Gold's bound line and in Green's aside line.
// The rows use the reasons gone, unexplained and same-name.
std::string aside(int slot, const std::string& reason, const std::string& name, const std::string& code) {
    return "aside " + std::to_string(slot) + " " + reason + " \"" + name + "\" \"" + code + "\"\r\n";
}

// The told lines.
std::string moved(const std::string& name, int from, int to) {
    // Both numbers are preset numbers from 1 and are written as given, so a move from slot 3 to
    // slot 2 is moved("Gold", 4, 3).
    return "\"" + name + "\" moved from Preset " + std::to_string(from) + " to Preset " + std::to_string(to) +
           "; its binding moved with it.";
}
std::string gone(const std::string& name, int preset) {
    // The number is where the preset stood before the change, counted from 1; nothing is added to
    // it here.
    return "\"" + name + "\" (Preset " + std::to_string(preset) +
           ") is no longer in the garage; its binding is set aside on Gorvane's page.";
}
// The caller passes the name with its quotes and preset number already in place, and the reason as
// the full clause between the colon and the semicolon.
std::string held(const std::string& who, const std::string& reason) {
    return who + " could not be followed: " + reason + "; its binding is held on Gorvane's page.";
}
std::string applied(int slot, const std::string& code) {
    // Unlike the move and removal texts, this one takes the slot from 0 and adds 1 itself:
    // applied(2, "c2") speaks of slot 2 (Preset 3).
    return "Applied the code of slot " + std::to_string(slot) + " (Preset " + std::to_string(slot + 1) + "): " + code;
}

// Expected only in rows that save gv_verbose as 1; the same first read at gv_verbose 0 says
// nothing.
const std::string kLearned = "Learned the names of the garage's 5 presets; bindings follow their presets from now on.";
const std::string kNamesNotLoaded = "Preset names not loaded: preset_bindings.names.cfg could not be read";
// Row 14 expects this twice: once at the load and again at the equip that sees the delete, because
// the names file still cannot be written then.
const std::string kNamesNotSaved =
    "Preset names not saved: preset_bindings.names.cfg could not be read when Gorvane loaded";

// The names file after the first read of the five, all bound.
const std::string kFiveNamed = presets(kFive) + bound(0, "Red", "c0") + bound(1, "Blue", "c1") +
                               bound(2, "Green", "c2") + bound(3, "Gold", "c3") + bound(4, "Black", "c4");
// After Green (Preset 3) was deleted and followed.
const std::string kGreenDeletedBindings = "0 c0\r\n1 c1\r\n2 c3\r\n3 c4\r\n";
// Leaves out Green's aside line on purpose. Rows append it where they expect it, and the hand-edit
// test writes this text as it stands, as a names file from which the player deleted that line.
const std::string kGreenDeletedNames = presets({"Red", "Blue", "Gold", "Black"}) + bound(0, "Red", "c0") +
                                       bound(1, "Blue", "c1") + bound(2, "Gold", "c3") + bound(3, "Black", "c4");
// The lines come in the order of the old preset numbers, 3, 4, 5, whatever happened to each
// preset. The other rows keep the same order, so a swap of Presets 2 and 4 tells Blue before Gold.
const Lines kGreenDeletedTold = {gone("Green", 3), moved("Gold", 4, 3), moved("Black", 5, 4)};

// Folder puts a directory where the names file belongs, so that the path exists but can be neither
// read nor written as a file. This differs from None, where the first read is free to create it.
enum class NamesAtLoad { None, Bytes, Folder };

// What equipping a preset applies: its code, or nothing.
struct Equip {
    // The index in the garage as it stands after the row's change, counted from 0.
    int index;
    std::optional<std::string> code;
};

// Takes the codes by position, with an empty string for a preset that applies nothing:
// byNumber({"", "c2"}) expects no commands at index 0 and c2 at index 1.
std::vector<Equip> byNumber(const Lines& codes) {
    std::vector<Equip> equips;
    for (std::size_t index = 0; index < codes.size(); ++index) {
        // An empty string has to become nullopt, because an optional that holds an empty string is
        // not equal to the nullopt that appliedBy returns when no command was sent.
        equips.push_back(
            {static_cast<int>(index), codes[index].empty() ? std::nullopt : std::optional<std::string>(codes[index])});
    }
    return equips;
}

// The rows are filled by position, so the order of these fields is part of every row: a field
// added or moved here means changing all of them. The order follows the play: the state before the
// load, what happens after it, then what is expected.
struct Row {
    const char* name;
    Lines garage;
    std::string bindingFile;
    NamesAtLoad namesAtLoad;
    std::string namesBytes;                                 // the names file at load, with NamesAtLoad::Bytes
    // Laid over the defaults that the loop sets first, which are switching on, gv_verbose 0 and
    // following on; a row lists only what differs.
    std::vector<std::pair<std::string, std::string>> saved; // saved settings
    Lines loadTold;                                         // said by the load and its read
    // Written behind the plug-in's back, so what it remembers is still the old table until the
    // row's own gv_reload. In row 15 that is how slot 2 changes from c2 to c9 before Blue is
    // deleted.
    std::optional<std::string> handEdit;                    // the binding file written by hand after load
    Lines change;                                           // console lines, their output not checked
    // An index in the garage after the change. It is also the slot the plug-in must report as
    // equipped afterwards.
    int readAt;                                             // the equip whose read sees the change
    Lines told;                                             // what that equip says
    std::string bindingFileAfter;
    std::optional<std::string> namesAfter; // none: no names file (with NamesAtLoad::Folder, still a folder)
    // Tried one after the other once both files have been compared, so these equips cannot affect
    // that comparison.
    std::vector<Equip> equips;
    std::optional<std::string> linesCopy; // preset_bindings.names.unread.txt; none: not there
};

// Joins the test fixture with the sandbox session, from which the host, the temporary folder and
// the helpers to run commands and settle come. One session serves all rows of the scenario test,
// so whatever a row changes in it has to be reset for the next.
class GarageFollowing : public ::testing::Test, public SandboxSession {
protected:
    // The lines the plug-in said, without the game's own lines about Item Mod.
    static Lines pluginLines(const Lines& output) {
        Lines said;
        for (const std::string& line : output) {
            // Searching backwards from position 0 can match only at the start of the line, so a
            // line that mentions Item Mod further on is kept.
            if (line.rfind("Item Mod ", 0) != 0) {
                said.push_back(line);
            }
        }
        return said;
    }

    fs::path namesFile() const { return folder.path() / "preset_bindings.names.cfg"; }
    fs::path linesCopy() const { return folder.path() / "preset_bindings.names.unread.txt"; }

    // What the load and the read it hands over said, beside the two lines every
    // load says.
    Lines loadAndSettle() {
        // Must come before the load: the whole console is read below, and lines of an earlier row
        // would otherwise count as this load's.
        host.clearConsoleOutput();
        EXPECT_TRUE(host.loadPlugin(library));
        // The read of the garage is handed over by the load, not finished in it, so what it says
        // would be missing without this.
        settle();
        Lines said;
        for (const std::string& line : host.consoleOutput()) {
            // Whole lines are compared, so only these two exact texts are dropped and everything
            // else keeps its order.
            if (line != "Hooking preset change event..." && line != "Gorvane loaded!") {
                said.push_back(line);
            }
        }
        return said;
    }

    // The commands sent to the game by one equip, as a code or nothing.
    std::optional<std::string> appliedBy(int index) {
        // Without this, the commands of the equip before would be taken for this one's.
        host.clearGameCommands();
        run({"garage_equip " + std::to_string(index)});
        const Lines commands = host.gameCommands();
        // No command at all is a valid result: the preset has no binding, or switching is off as
        // in row 17.
        if (commands.empty()) {
            return std::nullopt;
        }
        // The code is expected first and the switch-on second. These are EXPECT checks because the
        // function returns a value, where gtest's ASSERT macros do not compile.
        EXPECT_EQ(commands.size(), 2u);
        EXPECT_EQ(commands.back(), "cl_itemmod_enabled 1");
        const std::string prefix = "cl_itemmod_code ";
        // Cuts the 16 characters of the command and its blank, so "cl_itemmod_code c3" gives c3.
        return commands.front().substr(prefix.size());
    }
};

TEST_F(GarageFollowing, EachScenarioFollowsAsDesigned) {
    // Only Blue was bound in this scenario, so the four presets left have no bound lines and the
    // single binding ends as an aside line.
    const std::string rowTwoNames = presets({"Red", "Green", "Gold", "Black"}) + aside(1, "gone", "Blue", "c1");
    // The list lost a name's quotes: no list, so all five preset lines are left out.
    const std::string damagedList =
        presets({"Red", "Blue"}) + "preset 2 Green\r\n" + preset(3, "Gold") + preset(4, "Black");
    // The table is built inside the test because row 13's expected text holds the path of this
    // session's folder, known only at run time. A number used by two rows marks variants of one
    // scenario.
    const Row rows[] = {
        {"1 delete Green",
         kFive,
         kFiveBound,
         NamesAtLoad::None,
         "",
         {},
         {},
         std::nullopt,
         {"garage_delete 2"},
         0,
         kGreenDeletedTold,
         kGreenDeletedBindings,
         kGreenDeletedNames + aside(2, "gone", "Green", "c2"),
         byNumber({"c0", "c1", "c3", "c4"}),
         std::nullopt},
        {"2 delete the one bound preset",
         kFive,
         "1 c1\r\n",
         NamesAtLoad::None,
         "",
         {},
         {},
         std::nullopt,
         {"garage_delete 1"},
         0,
         {gone("Blue", 2)},
         "",
         rowTwoNames,
         byNumber({"", "", "", ""}),
         std::nullopt},
        {"3 delete the last",
         kFive,
         kFiveBound,
         NamesAtLoad::None,
         "",
         {},
         {},
         std::nullopt,
         {"garage_delete 4"},
         0,
         {gone("Black", 5)},
         "0 c0\r\n1 c1\r\n2 c2\r\n3 c3\r\n",
         presets({"Red", "Blue", "Green", "Gold"}) + bound(0, "Red", "c0") + bound(1, "Blue", "c1") +
             bound(2, "Green", "c2") + bound(3, "Gold", "c3") + aside(4, "gone", "Black", "c4"),
         byNumber({"c0", "c1", "c2", "c3"}),
         std::nullopt},
        {"4 add White at the front",
         kFive,
         kFiveBound,
         NamesAtLoad::None,
         "",
         {},
         {},
         std::nullopt,
         {"garage_add White 0"},
         0,
         {moved("Red", 1, 2), moved("Blue", 2, 3), moved("Green", 3, 4), moved("Gold", 4, 5), moved("Black", 5, 6)},
         "1 c0\r\n2 c1\r\n3 c2\r\n4 c3\r\n5 c4\r\n",
         presets({"White", "Red", "Blue", "Green", "Gold", "Black"}) + bound(1, "Red", "c0") + bound(2, "Blue", "c1") +
             bound(3, "Green", "c2") + bound(4, "Gold", "c3") + bound(5, "Black", "c4"),
         byNumber({"", "c0", "c1", "c2", "c3", "c4"}),
         std::nullopt},
        {"5 swap Blue and Gold",
         kFive,
         kFiveBound,
         NamesAtLoad::None,
         "",
         {},
         {},
         std::nullopt,
         {"garage_swap 1 3"},
         1,
         {moved("Blue", 2, 4), moved("Gold", 4, 2)},
         "0 c0\r\n1 c3\r\n2 c2\r\n3 c1\r\n4 c4\r\n",
         presets({"Red", "Gold", "Green", "Blue", "Black"}) + bound(0, "Red", "c0") + bound(1, "Gold", "c3") +
             bound(2, "Green", "c2") + bound(3, "Blue", "c1") + bound(4, "Black", "c4"),
         byNumber({"c0", "c3", "c2", "c1", "c4"}),
         std::nullopt},
        {"6 move Blue to the end",
         kFive,
         kFiveBound,
         NamesAtLoad::None,
         "",
         {},
         {},
         std::nullopt,
         {"garage_move 1 4"},
         1,
         {moved("Blue", 2, 5), moved("Green", 3, 2), moved("Gold", 4, 3), moved("Black", 5, 4)},
         "0 c0\r\n1 c2\r\n2 c3\r\n3 c4\r\n4 c1\r\n",
         presets({"Red", "Green", "Gold", "Black", "Blue"}) + bound(0, "Red", "c0") + bound(1, "Green", "c2") +
             bound(2, "Gold", "c3") + bound(3, "Black", "c4") + bound(4, "Blue", "c1"),
         byNumber({"c0", "c2", "c3", "c4", "c1"}),
         std::nullopt},
        {"7 rename Green to Lime, told at gv_verbose 1",
         kFive,
         kFiveBound,
         NamesAtLoad::None,
         "",
         {{"gv_verbose", "1"}},
         {kLearned},
         std::nullopt,
         {"garage_rename 2 Lime"},
         2,
         {"Preset 3 was renamed from \"Green\" to \"Lime\"; its binding stays.", applied(2, "c2")},
         kFiveBound,
         presets({"Red", "Blue", "Lime", "Gold", "Black"}) + bound(0, "Red", "c0") + bound(1, "Blue", "c1") +
             bound(2, "Lime", "c2") + bound(3, "Gold", "c3") + bound(4, "Black", "c4"),
         byNumber({"c0", "c1", "c2", "c3", "c4"}),
         std::nullopt},
        {"7 rename Green to Lime, silent at gv_verbose 0",
         kFive,
         kFiveBound,
         NamesAtLoad::None,
         "",
         {},
         {},
         std::nullopt,
         {"garage_rename 2 Lime"},
         2,
         {},
         kFiveBound,
         presets({"Red", "Blue", "Lime", "Gold", "Black"}) + bound(0, "Red", "c0") + bound(1, "Blue", "c1") +
             bound(2, "Lime", "c2") + bound(3, "Gold", "c3") + bound(4, "Black", "c4"),
         byNumber({"c0", "c1", "c2", "c3", "c4"}),
         std::nullopt},
        {"8 delete Green, then add Green at the end",
         kFive,
         kFiveBound,
         NamesAtLoad::None,
         "",
         {},
         {},
         std::nullopt,
         {"garage_delete 2", "garage_add Green"},
         2,
         {moved("Green", 3, 5), moved("Gold", 4, 3), moved("Black", 5, 4)},
         "0 c0\r\n1 c1\r\n2 c3\r\n3 c4\r\n4 c2\r\n",
         presets({"Red", "Blue", "Gold", "Black", "Green"}) + bound(0, "Red", "c0") + bound(1, "Blue", "c1") +
             bound(2, "Gold", "c3") + bound(3, "Black", "c4") + bound(4, "Green", "c2"),
         byNumber({"c0", "c1", "c3", "c4", "c2"}),
         std::nullopt},
        {"9 delete Green, then add White at the end",
         kFive,
         kFiveBound,
         NamesAtLoad::None,
         "",
         {},
         {},
         std::nullopt,
         {"garage_delete 2", "garage_add White"},
         2,
         {held("\"Green\" (Preset 3)", "Gorvane cannot tell where it went"), moved("Gold", 4, 3), moved("Black", 5, 4)},
         kGreenDeletedBindings,
         presets({"Red", "Blue", "Gold", "Black", "White"}) + bound(0, "Red", "c0") + bound(1, "Blue", "c1") +
             bound(2, "Gold", "c3") + bound(3, "Black", "c4") + aside(2, "unexplained", "Green", "c2"),
         byNumber({"c0", "c1", "c3", "c4", ""}),
         std::nullopt},
        {"10 two presets named Red, the first deleted",
         {"Red", "Red", "Blue"},
         "0 c0\r\n2 c2\r\n",
         NamesAtLoad::None,
         "",
         {},
         {},
         std::nullopt,
         {"garage_delete 0"},
         0,
         {held("\"Red\" (Preset 1)", "two presets are named \"Red\""), moved("Blue", 3, 2)},
         "1 c2\r\n",
         presets({"Red", "Blue"}) + bound(1, "Blue", "c2") + aside(0, "same-name", "Red", "c0"),
         byNumber({"", "c2"}),
         std::nullopt},
        {"11 garage unreadable",
         kFive,
         kFiveBound,
         NamesAtLoad::None,
         "",
         {},
         {},
         std::nullopt,
         {"garage_readable 0"},
         2,
         {},
         kFiveBound,
         kFiveNamed,
         byNumber({"c0", "c1", "c2", "c3", "c4"}),
         std::nullopt},
        {"12 no names file: the first read learns",
         kFive,
         kFiveBound,
         NamesAtLoad::None,
         "",
         {{"gv_verbose", "1"}},
         {kLearned},
         std::nullopt,
         {},
         0,
         {applied(0, "c0")},
         kFiveBound,
         kFiveNamed,
         byNumber({"c0", "c1", "c2", "c3", "c4"}),
         std::nullopt},
        {"13 names file with a damaged list",
         kFive,
         kFiveBound,
         NamesAtLoad::Bytes,
         damagedList + bound(0, "Red", "c0") + bound(2, "Green", "c2"),
         {},
         {"5 lines of preset_bindings.names.cfg were not loaded; they are kept in " + linesCopy().u8string()},
         std::nullopt,
         {},
         0,
         {},
         kFiveBound,
         kFiveNamed,
         byNumber({"c0", "c1", "c2", "c3", "c4"}),
         damagedList},
        {"13 then a delete follows as row 1",
         kFive,
         kFiveBound,
         NamesAtLoad::Bytes,
         damagedList,
         {},
         {"5 lines of preset_bindings.names.cfg were not loaded; they are kept in " + linesCopy().u8string()},
         std::nullopt,
         {"garage_delete 2"},
         0,
         kGreenDeletedTold,
         kGreenDeletedBindings,
         kGreenDeletedNames + aside(2, "gone", "Green", "c2"),
         byNumber({"c0", "c1", "c3", "c4"}),
         damagedList},
        {"14 names file unreadable, Green deleted",
         kFive,
         kFiveBound,
         NamesAtLoad::Folder,
         "",
         {},
         {kNamesNotLoaded, kNamesNotSaved},
         std::nullopt,
         {"garage_delete 2"},
         0,
         {kNamesNotSaved},
         kFiveBound,
         std::nullopt,
         byNumber({"c0", "c1", "c2", "c3"}),
         std::nullopt},
        {"15 binding file edited by hand, then Blue deleted",
         kFive,
         kFiveBound,
         NamesAtLoad::None,
         "",
         {},
         {},
         "0 c0\r\n1 c1\r\n2 c9\r\n3 c3\r\n4 c4\r\n",
         {"gv_reload", "garage_equip 2", "garage_delete 1"},
         0,
         {gone("Blue", 2), moved("Green", 3, 2), moved("Gold", 4, 3), moved("Black", 5, 4)},
         "0 c0\r\n1 c9\r\n2 c3\r\n3 c4\r\n",
         presets({"Red", "Green", "Gold", "Black"}) + bound(0, "Red", "c0") + bound(1, "Green", "c9") +
             bound(2, "Gold", "c3") + bound(3, "Black", "c4") + aside(1, "gone", "Blue", "c1"),
         byNumber({"c0", "c9", "c3", "c4"}),
         std::nullopt},
        // Off, an equip reads nothing: the list stays as the load read it.
        {"16 following off, Green deleted",
         kFive,
         kFiveBound,
         NamesAtLoad::None,
         "",
         {{"gv_follow_presets", "0"}},
         {},
         std::nullopt,
         {"garage_delete 2"},
         0,
         {},
         kFiveBound,
         kFiveNamed,
         byNumber({"c0", "c1", "c2", "c3"}),
         std::nullopt},
        // Switched on again, the first read learns the garage as it is now: what
        // changed while following was off moves nothing.
        {"16 following off, Green deleted, following on again",
         kFive,
         kFiveBound,
         NamesAtLoad::None,
         "",
         {{"gv_follow_presets", "0"}},
         {},
         std::nullopt,
         {"garage_delete 2", "gv_follow_presets 1"},
         0,
         {},
         kFiveBound,
         presets({"Red", "Blue", "Gold", "Black"}) + bound(0, "Red", "c0") + bound(1, "Blue", "c1") +
             bound(2, "Gold", "c2") + bound(3, "Black", "c3"),
         byNumber({"c0", "c1", "c2", "c3"}),
         std::nullopt},
        {"17 switching off, Green deleted, Preset 3 equipped",
         kFive,
         kFiveBound,
         NamesAtLoad::None,
         "",
         {{"gv_enabled", "0"}},
         {},
         std::nullopt,
         {"garage_delete 2"},
         2,
         kGreenDeletedTold,
         kGreenDeletedBindings,
         kGreenDeletedNames + aside(2, "gone", "Green", "c2"),
         byNumber({"", "", "", ""}),
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Has to come before the folder is emptied: an unload can save, and the previous row's
        // table must not be written into this row's files.
        host.unloadPlugin();
        // Also takes away a names file, a folder in its place or a copy of unread lines left by
        // the row before; the checks that a file does not exist depend on this.
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        // Set before the load, since the load's read learns these names and every later change is
        // measured against them.
        host.garage().setPresets(row.garage);
        // Row 11 leaves the garage unreadable, which would otherwise carry over to the rows after
        // it.
        host.garage().setReading(sandbox::GarageReading::Readable);
        ASSERT_TRUE(writeFileBytes(bindingFile(), row.bindingFile));
        if (row.namesAtLoad == NamesAtLoad::Bytes) {
            ASSERT_TRUE(writeFileBytes(namesFile(), row.namesBytes));
        } else if (row.namesAtLoad == NamesAtLoad::Folder) {
            fs::create_directory(namesFile());
        }
        // All three settings are set again for each row, so that none plays with a value saved by
        // an earlier one, such as gv_enabled 0.
        for (const char* setting : {"gv_enabled", "gv_verbose", "gv_follow_presets"}) {
            // One side is made a std::string so that the texts are compared; two plain character
            // pointers would compare addresses.
            host.setSavedValue(setting, setting == std::string("gv_verbose") ? "0" : "1");
        }
        // After the defaults, so that the row's own values win.
        for (const auto& [setting, value] : row.saved) {
            host.setSavedValue(setting, value);
        }

        EXPECT_EQ(loadAndSettle(), row.loadTold);
        // Only once the load has settled, or the load itself would read the edited bytes and there
        // would be no outside change to play.
        if (row.handEdit) {
            ASSERT_TRUE(writeFileBytes(bindingFile(), *row.handEdit));
        }
        run(row.change);
        settle();
        // This equip makes the plug-in read the garage and notice the change, so its output holds
        // the told lines. At gv_verbose 1 the line about the applied code follows them.
        EXPECT_EQ(pluginLines(run({"garage_equip " + std::to_string(row.readAt)})), row.told);
        EXPECT_EQ(plugin().equippedSlot, row.readAt);
        settle();
        // Row 16 shows what following off means here: with Green deleted, the codes stay at their
        // slots. Once following is on again, Gold at slot 2 is named with c2 and Black at slot 3
        // with c3, while "4 c4" stays in this file without a name.
        EXPECT_EQ(readFileBytes(bindingFile()), row.bindingFileAfter);
        // Three outcomes: the exact bytes, a folder still in the way, or no names file.
        if (row.namesAfter) {
            EXPECT_EQ(readFileBytes(namesFile()), *row.namesAfter);
        } else if (row.namesAtLoad == NamesAtLoad::Folder) {
            // The folder must still be there: a save that fails may not clear the path to make
            // room for its file.
            EXPECT_TRUE(fs::is_directory(namesFile()));
        } else {
            EXPECT_FALSE(fs::exists(namesFile()));
        }
        // The copy holds only the lines that were left out. In the first row 13 the names file
        // also has two bound lines; they were read, so the copy is the five damaged list lines
        // alone.
        if (row.linesCopy) {
            EXPECT_EQ(readFileBytes(linesCopy()), *row.linesCopy);
        } else {
            EXPECT_FALSE(fs::exists(linesCopy()));
        }
        // Proves that what the plug-in remembers agrees with the files. In row 14 the names could
        // not be saved, so nothing moved and index 2, now Gold, still applies c2.
        for (const Equip& equip : row.equips) {
            EXPECT_EQ(appliedBy(equip.index), equip.code) << "Preset " << equip.index + 1;
        }
    }
}

// The five bound, then Green deleted and followed, as scenario 1 leaves them.
class AfterGreenDeleted : public GarageFollowing {
protected:
    void SetUp() override {
        // The garage and the binding file must be in place before the load, whose first read ties
        // each binding to its preset's name.
        host.garage().setPresets(kFive);
        ASSERT_TRUE(writeFileBytes(bindingFile(), kFiveBound));
        loadAndSettle();
        // The delete alone is not enough: the equip is what reads the garage and moves the
        // bindings. It is also the only equip so far, which the report test counts on.
        run({"garage_delete 2", "garage_equip 0"});
        settle();
        // Checks the starting point here, so that a failure in following shows up as a failed
        // setup and not as a puzzling result in a test below.
        ASSERT_EQ(readFileBytes(namesFile()), kGreenDeletedNames + aside(2, "gone", "Green", "c2"));
    }
};

// gv_list stays as it was at gv_verbose 0; at 1 it adds the binding set aside.
TEST_F(AfterGreenDeleted, ListAddsTheBindingsSetAsideAtVerboseOne) {
    // Slots 2 and 3 hold c3 and c4, because Gold and Black each moved up by one when Green went.
    const Lines table = {"Slot 0 -> c0", "Slot 1 -> c1", "Slot 2 -> c3", "Slot 3 -> c4"};
    EXPECT_EQ(run({"gv_list"}), table);
    Lines verbose = table;
    // Comes after the whole table and names the old place both ways, slot 2 and Preset 3, though
    // slot 2 now belongs to Gold.
    verbose.push_back("Set aside: \"Green\" (was slot 2, Preset 3) -> c2");
    // Both commands' output is collected together, so this also shows that gv_verbose 1 prints
    // nothing itself.
    EXPECT_EQ(run({"gv_verbose 1", "gv_list"}), verbose);
}

// A names file gone at a save is never taken as "forget everything": the save
// writes what Gorvane remembers, the binding set aside included.
TEST_F(AfterGreenDeleted, ANamesFileGoneIsWrittenAgainAtTheNextSave) {
    // The removal returns false when there was nothing to remove, so this also proves that the
    // file existed.
    ASSERT_TRUE(fs::remove(namesFile()));
    // Any change to the bindings would bring about a save. Slot 9 is chosen because the garage has
    // only indexes 0 to 3, so the names file should come back exactly as it was.
    run({"gv_bind 9 c9"});
    settle();
    EXPECT_EQ(readFileBytes(namesFile()), kGreenDeletedNames + aside(2, "gone", "Green", "c2"))
        << "slot 9 is outside the list: never named";
    // The binding file does take slot 9: having no preset keeps a binding out of the names file,
    // not out of this one.
    EXPECT_EQ(readFileBytes(bindingFile()), kGreenDeletedBindings + "9 c9\r\n");
}

// The names file edited by hand while the game runs: the next save takes it first,
// so a set-aside line the player deleted stays deleted.
TEST_F(AfterGreenDeleted, ANamesFileEditedByHandIsTakenBeforeTheNextSave) {
    // The same file less Green's aside line, so the set-aside binding is the one thing a save from
    // memory could bring back.
    ASSERT_TRUE(writeFileBytes(namesFile(), kGreenDeletedNames));
    // The warning comes out while gv_bind runs, before anything is settled, and it is the only
    // line said.
    EXPECT_EQ(pluginLines(run({"gv_bind 9 c9"})),
              Lines{"preset_bindings.names.cfg was changed outside Gorvane: it was loaded again before saving"});
    settle();
    EXPECT_EQ(readFileBytes(namesFile()), kGreenDeletedNames);
    // At gv_verbose 1 a binding still remembered as set aside would be listed last, so its absence
    // shows it is gone from memory as well as from the file. The parentheses around the list are
    // needed because the preprocessor would split the macro's arguments at the commas inside the
    // braces.
    EXPECT_EQ(run({"gv_verbose 1", "gv_list"}),
              (Lines{"Slot 0 -> c0", "Slot 1 -> c1", "Slot 2 -> c3", "Slot 3 -> c4", "Slot 9 -> c9"}));
}

// gv_report's block, read on the game thread after the command: the files, the
// switches, the equip hook, Item Mod's variables and the garage's names by slot.
TEST_F(AfterGreenDeleted, ReportSaysWhatABugReportNeeds) {
    // The setup has already written to the console, and its lines would shift the report, whose
    // third line is picked out by position below.
    host.clearConsoleOutput();
    run({"gv_report"});
    // The block is written after the command returns, so the console is read after settling and
    // what run returns is not used.
    settle();
    Lines report = host.consoleOutput();
    // Guards the access to the third line; a shorter report ends the test here.
    ASSERT_GT(report.size(), 2u);
    // The data folder with the player's own folder masked (the masking is tabled
    // with the block's formatter): under Wine the session's temporary folder lies in
    // the user's profile.
    const std::string folderLine = report[2];
    // The path differs from run to run, so this line is checked by itself and replaced with a
    // fixed text. The whole report can then be compared in one go, order included.
    report[2] = "Data folder";
#ifdef _WIN32
    const std::string platform = "Gorvane 1.1.1 (Windows x64)";
    const std::string masked = "Data folder: %USERPROFILE%\\";
    // Only the start and the end of the line are compared, since the part between depends on where
    // the temporary folder lies within the profile.
    EXPECT_EQ(folderLine.compare(0, masked.size(), masked), 0) << folderLine;
    const std::string name = folder.path().filename().u8string();
    // Takes as many characters from the end as the folder's name has, so the line must end with
    // that name.
    EXPECT_EQ(folderLine.substr(folderLine.size() - name.size()), name) << folderLine;
#else
    const std::string platform = "Gorvane 1.1.1 (Linux)";
    EXPECT_EQ(folderLine, "Data folder: " + folder.path().u8string());
#endif
    // The counts come from the setup: four presets and four bindings are left after the delete,
    // Green's is the one set aside, and garage_equip 0 is the one time the hook fired.
    EXPECT_EQ(report, (Lines{"Gorvane report (paste it into your bug report):", platform, "Data folder",
                             "preset_bindings.cfg: loaded, 4 bindings",
                             "preset_bindings.names.cfg: loaded, 4 presets, 4 bindings named, 1 set aside",
                             "Switching: on; following: on; gv_verbose: 0", "Equip hook: fired 1 time, last index 0",
                             "Item Mod: cl_itemmod_code found, cl_itemmod_enabled found",
                             "Garage: 4 presets; the game's equipped preset is index 0", "slot 0 (Preset 1): \"Red\"",
                             "slot 1 (Preset 2): \"Blue\"", "slot 2 (Preset 3): \"Gold\"",
                             "slot 3 (Preset 4): \"Black\"", "End of Gorvane report"}));
}

} // namespace
