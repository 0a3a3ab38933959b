// The sandbox's garage: its console commands, what a plug-in reads through the
// host's garage calls (the recorder's rec_garage logs one line per read), names
// only a test can set, and the handles themselves.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/GameWrapper.h"
#include "sandbox/pluginsdk/Engine.h"
#include "sandbox/program/PluginHost.h"
#include "tests/sandbox/RecorderSession.h"
#include "tests/support/TempFolder.h"

namespace {

// The recorder's equip line ends with this caller name, so the GarageReads steps append it to the
// bytes they expect. The garage commands alone print nothing for an equip.
const std::string kEquipEvent = "Function TAGame.GFxData_LoadoutSets_TA.EquipPreset";

// What garage_presets prints right after startAsAPlayers: a header with the count, then one line
// per preset with its 0-based index. Octane Blue at 0 is the equipped one, and the later steps
// follow it from there.
const Lines kStartingList = {
    "Garage: 5 presets", "0 \"Octane Blue\" (equipped)", "1 \"Dominus Red\"",
    "2 \"Fennec Gold\"", "3 \"Breakout Black\"",         "4 \"Merc Green\"",
};

// A line may hold several statements parted by semicolons; output is then everything they print
// together, in order. The lists are compared whole, so an extra or missing line fails the step.
struct Step {
    const char* line;
    Lines output;
};

// The console alone, with no plug-in loaded: the garage's own lines, from the
// garage the sandbox program starts with.
class GarageConsole : public ::testing::Test {
protected:
    // The host member is already built when this body runs. Each test gets its own fixture object,
    // so changes to the garage never carry over from one test to another.
    GarageConsole() { host.garage().startAsAPlayers(); }

    // Clearing first makes the returned lines those of this call alone. Only the output is
    // cleared: the garage keeps its state from call to call, which the step tables rely on.
    Lines run(const std::string& line) {
        host.clearConsoleOutput();
        host.execute(line);
        return host.consoleOutput();
    }

    // Declared before the host because the host is built from its path; members are destroyed in
    // reverse order, so the folder also outlives the host.
    TempFolder folder;
    sandbox::PluginHost host{folder.path()};
};

// Each step follows the one before it, from the garage a session starts with.
TEST_F(GarageConsole, EachCommandPrintsOneLineOrItsUsage) {
    // The numbers in the usage lines come from the garage as the earlier steps left it, so
    // inserting or removing a step shifts the ones after it. Two adds make 5 presets 7, hence
    // INDEX from 0 to 7: an add may name the place just past the end. After one delete there are
    // 6, and garage_delete 6 is refused, since a delete needs an existing index. Octane Blue goes
    // from 0 to 1 when Octane Pink is added before it, then to 4 by the move.
    const Step steps[] = {
        {"garage_presets", kStartingList},
        {"garage_add White", {"Preset added at 5 \"White\""}},
        {"garage_add \"Octane Pink\" 0", {"Preset added at 0 \"Octane Pink\""}},
        {"garage_add x 8", {"Usage: garage_add NAME [INDEX] (INDEX from 0 to 7; at the end without it)"}},
        {"garage_add x -1", {"Usage: garage_add NAME [INDEX] (INDEX from 0 to 7; at the end without it)"}},
        {"garage_add", {"Usage: garage_add NAME [INDEX] (INDEX from 0 to 7; at the end without it)"}},
        {"garage_add x 1 2", {"Usage: garage_add NAME [INDEX] (INDEX from 0 to 7; at the end without it)"}},
        {"garage_delete 3", {"Preset deleted at 3 \"Fennec Gold\""}},
        {"garage_delete 6", {"Usage: garage_delete INDEX (the garage has 6 presets, indices 0 to 5)"}},
        {"garage_delete -1", {"Usage: garage_delete INDEX (the garage has 6 presets, indices 0 to 5)"}},
        {"garage_delete 1x", {"Usage: garage_delete INDEX (the garage has 6 presets, indices 0 to 5)"}},
        {"garage_delete", {"Usage: garage_delete INDEX (the garage has 6 presets, indices 0 to 5)"}},
        {"garage_rename 2 \"Dominus Crimson\"", {"Preset renamed at 2: \"Dominus Red\" -> \"Dominus Crimson\""}},
        {"garage_rename 2", {"Usage: garage_rename INDEX NAME (the garage has 6 presets, indices 0 to 5)"}},
        {"garage_rename 6 x", {"Usage: garage_rename INDEX NAME (the garage has 6 presets, indices 0 to 5)"}},
        {"garage_swap 0 5", {"Presets swapped: now 0 \"White\", 5 \"Octane Pink\""}},
        {"garage_swap 2 2",
         {"Usage: garage_swap I J (two different indices; the garage has 6 presets, indices 0 to 5)"}},
        {"garage_swap 0 6",
         {"Usage: garage_swap I J (two different indices; the garage has 6 presets, indices 0 to 5)"}},
        {"garage_swap 0", {"Usage: garage_swap I J (two different indices; the garage has 6 presets, indices 0 to 5)"}},
        {"garage_move 1 4", {"Preset moved from 1 to 4 \"Octane Blue\""}},
        {"garage_move 4 1", {"Preset moved from 4 to 1 \"Octane Blue\""}},
        {"garage_move 1 4", {"Preset moved from 1 to 4 \"Octane Blue\""}},
        {"garage_move 4 x",
         {"Usage: garage_move FROM TO (two different indices; the garage has 6 presets, indices 0 to 5)"}},
        {"garage_move 3 3",
         {"Usage: garage_move FROM TO (two different indices; the garage has 6 presets, indices 0 to 5)"}},
        {"garage_move 0 6",
         {"Usage: garage_move FROM TO (two different indices; the garage has 6 presets, indices 0 to 5)"}},
        // The equipped preset stayed equipped through every change around it.
        {"garage_presets",
         {"Garage: 6 presets", "0 \"White\"", "1 \"Dominus Crimson\"", "2 \"Breakout Black\"", "3 \"Merc Green\"",
          "4 \"Octane Blue\" (equipped)", "5 \"Octane Pink\""}},
        {"garage_readable 0", {"Garage not readable: plug-ins get a null loadout save"}},
        {"garage_readable 2", {"Usage: garage_readable 0|1"}},
        {"garage_readable", {"Usage: garage_readable 0|1"}},
        {"garage_presets",
         {"Garage: 6 presets, not readable: plug-ins get a null loadout save", "0 \"White\"", "1 \"Dominus Crimson\"",
          "2 \"Breakout Black\"", "3 \"Merc Green\"", "4 \"Octane Blue\" (equipped)", "5 \"Octane Pink\""}},
        {"garage_readable 1", {"Garage readable"}},
        // An equip inside the garage equips that preset; one outside changes nothing.
        {"garage_equip 2; garage_equip 6; garage_equip -1", {}},
        {"garage_delete 0", {"Preset deleted at 0 \"White\""}},
        {"garage_presets",
         {"Garage: 5 presets", "0 \"Dominus Crimson\"", "1 \"Breakout Black\" (equipped)", "2 \"Merc Green\"",
          "3 \"Octane Blue\"", "4 \"Octane Pink\""}},
        // Deleting the equipped preset leaves none equipped.
        {"garage_delete 1; garage_presets",
         {"Preset deleted at 1 \"Breakout Black\"", "Garage: 4 presets", "0 \"Dominus Crimson\"", "1 \"Merc Green\"",
          "2 \"Octane Blue\"", "3 \"Octane Pink\""}},
        {"garage_add \"\" 1", {"Preset added at 1 \"\""}},
        {"garage_presets x", {"Usage: garage_presets"}},
    };
    for (const Step& step : steps) {
        // A mismatch does not stop the loop, so one wrong change to the garage can make later
        // steps fail too; the first failing line is the one to look at.
        EXPECT_EQ(run(step.line), step.output) << "line: " << step.line;
    }
}

// The usage lines say which indices there are, however few.
TEST_F(GarageConsole, UsageLinesNameTheIndicesThereAre) {
    // The same four statements run for both cases, and their indices are out of range in each, so
    // the garage is unchanged when garage_presets lists it. With one preset, delete 1 is just past
    // index 0, swap 0 1 lacks its second preset, and add at 2 is just past the allowed 1.
    const struct {
        std::vector<std::string> names;
        Lines output;
    } cases[] = {
        {{},
         {"Usage: garage_delete INDEX (the garage has no presets)",
          "Usage: garage_swap I J (two different indices; the garage has no presets)",
          "Usage: garage_add NAME [INDEX] (INDEX from 0 to 0; at the end without it)", "Garage: 0 presets"}},
        {{"a"},
         {"Usage: garage_delete INDEX (the garage has 1 preset, index 0)",
          "Usage: garage_swap I J (two different indices; the garage has 1 preset, index 0)",
          "Usage: garage_add NAME [INDEX] (INDEX from 0 to 1; at the end without it)", "Garage: 1 preset", "0 \"a\""}},
    };
    for (const auto& c : cases) {
        // Replaces the whole list, so one host serves both cases. No preset is equipped
        // afterwards, which is why "a" is listed without the mark.
        host.garage().setPresets(c.names);
        EXPECT_EQ(run("garage_delete 1; garage_swap 0 1; garage_add x 2; garage_presets"), c.output)
            << c.names.size() << " presets";
    }
}

TEST_F(GarageConsole, HelpListsTheGarageCommands) {
    const Lines help = run("help");
    Lines garage;
    // Keeps the lines whose first seven characters are the prefix, in the order help gave them. A
    // shorter line just compares unequal.
    std::copy_if(help.begin(), help.end(), std::back_inserter(garage),
                 [](const std::string& line) { return line.compare(0, 7, "garage_") == 0; });
    // Compared whole and in order: a new garage_ command, or a changed description, needs its line
    // here at the right place.
    EXPECT_EQ(garage, (Lines{
                          "garage_add - Add a garage preset, at the end or at a 0-based index: garage_add NAME [INDEX]",
                          "garage_delete - Delete the garage preset at a 0-based index: garage_delete INDEX",
                          "garage_equip - Equip the garage preset at a 0-based index: garage_equip N",
                          "garage_equip_null - Fire the equip-preset event without its parameter block",
                          "garage_move - Move a garage preset to another 0-based index: garage_move FROM TO",
                          "garage_presets - List the garage's presets, the equipped one marked: garage_presets",
                          "garage_readable - Whether plug-ins can read the garage's presets: garage_readable 0|1",
                          "garage_rename - Rename the garage preset at a 0-based index: garage_rename INDEX NAME",
                          "garage_swap - Swap two garage presets: garage_swap I J",
                      }));
}

// Names the console cannot type, and a null preset or preset list, set through
// the game; the console shows each name on one line.
TEST_F(GarageConsole, NamesOnlyATestCanSetAreShownEscaped) {
    // Control characters are shown as a backslash, x and two hex digits, such as \x0D\x0A for the
    // line break and \x7F for the last byte. Quotes and backslashes get a backslash in front,
    // while the bytes FF and FE pass through unchanged.
    host.garage().setPresets(
        {"", "line\r\nbreak", "say \"hi\"", "back\\slash", "##hidden", "\xff\xfe", "tab\tdel\x7f"});
    // Index 4 is "##hidden". Its name stays in the garage and is still listed, with (null) after
    // it. The next call names index 7, one past the last of the seven, and is refused without
    // adding anything.
    ASSERT_TRUE(host.garage().setNullPreset(4));
    EXPECT_FALSE(host.garage().setNullPreset(7));
    EXPECT_EQ(run("garage_presets"), (Lines{
                                         "Garage: 7 presets",
                                         "0 \"\"",
                                         "1 \"line\\x0D\\x0Abreak\"",
                                         "2 \"say \\\"hi\\\"\"",
                                         "3 \"back\\\\slash\"",
                                         "4 \"##hidden\" (null)",
                                         "5 \"\xff\xfe\"",
                                         "6 \"tab\\x09del\\x7F\"",
                                     }));
    // The console's garage_readable 0 gives the other unreadable state, the null loadout save;
    // this one is set directly on the garage. The header names which of the two is in force.
    host.garage().setReading(sandbox::GarageReading::NullPresetList);
    EXPECT_EQ(run("garage_presets").front(), "Garage: 7 presets, not readable: plug-ins get a null preset list");
    // Element 0 is the "Garage readable" reply, so the header is element 1. The command ends the
    // null preset list as well, not just the state that garage_readable 0 sets.
    EXPECT_EQ(run("garage_readable 1; garage_presets").at(1), "Garage: 7 presets");
}

class GarageReads : public RecorderSession {
protected:
    // The base class is complete before this body runs, so its host can be used here. The presets
    // are in place before a test's first read.
    GarageReads() { host.garage().startAsAPlayers(); }
};

// What a plug-in reads follows what the console did, step by step: names in
// order, each preset's GetIndex its place, the equipped one followed through
// moves, and the equip event's parameter the index the preset has then.
TEST_F(GarageReads, APluginReadsWhatTheConsoleMade) {
    // The equipped index follows the preset: 0 to 4 by the move, 1 by the equip, then 0 when the
    // swap carries Fennec Gold there, and none once it is deleted. The four bytes are the index as
    // a little-endian 32-bit integer. An equip of 9 still reaches the plug-in with 9 in its
    // parameter, but the garage keeps 1 equipped. The equip line comes before the read because the
    // event is handled while garage_equip runs.
    const Step steps[] = {
        {"rec_garage",
         {"garage: 5 presets: [Octane Blue]@0 [Dominus Red]@1 [Fennec Gold]@2 [Breakout Black]@3 [Merc Green]@4; "
          "equipped 0"}},
        {"garage_move 0 4; rec_garage",
         {"Preset moved from 0 to 4 \"Octane Blue\"",
          "garage: 5 presets: [Dominus Red]@0 [Fennec Gold]@1 [Breakout Black]@2 [Merc Green]@3 [Octane Blue]@4; "
          "equipped 4"}},
        {"garage_equip 1; rec_garage",
         {"equip 1 bytes 01 00 00 00 caller " + kEquipEvent,
          "garage: 5 presets: [Dominus Red]@0 [Fennec Gold]@1 [Breakout Black]@2 [Merc Green]@3 [Octane Blue]@4; "
          "equipped 1"}},
        {"garage_equip 9; rec_garage",
         {"equip 9 bytes 09 00 00 00 caller " + kEquipEvent,
          "garage: 5 presets: [Dominus Red]@0 [Fennec Gold]@1 [Breakout Black]@2 [Merc Green]@3 [Octane Blue]@4; "
          "equipped 1"}},
        {"garage_swap 0 1; garage_rename 4 Lime; rec_garage",
         {"Presets swapped: now 0 \"Fennec Gold\", 1 \"Dominus Red\"",
          "Preset renamed at 4: \"Octane Blue\" -> \"Lime\"",
          "garage: 5 presets: [Fennec Gold]@0 [Dominus Red]@1 [Breakout Black]@2 [Merc Green]@3 [Lime]@4; "
          "equipped 0"}},
        {"garage_delete 0; rec_garage",
         {"Preset deleted at 0 \"Fennec Gold\"",
          "garage: 4 presets: [Dominus Red]@0 [Breakout Black]@1 [Merc Green]@2 [Lime]@3; equipped none"}},
        {"garage_add Gold 1; garage_equip 1; rec_garage",
         {"Preset added at 1 \"Gold\"", "equip 1 bytes 01 00 00 00 caller " + kEquipEvent,
          "garage: 5 presets: [Dominus Red]@0 [Gold]@1 [Breakout Black]@2 [Merc Green]@3 [Lime]@4; equipped 1"}},
        {"garage_readable 0; rec_garage",
         {"Garage not readable: plug-ins get a null loadout save", "garage: null loadout save"}},
        {"garage_readable 1; rec_garage_execute",
         {"Garage readable",
          "executed: garage: 5 presets: [Dominus Red]@0 [Gold]@1 [Breakout Black]@2 [Merc Green]@3 [Lime]@4; "
          "equipped 1"}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(run(step.line), step.output) << "line: " << step.line;
    }
}

TEST_F(GarageReads, NamesReachThePluginAsTheyAre) {
    // Unlike the console's listing, the plug-in's line has these names unescaped, so the line
    // break stays inside a single output entry.
    host.garage().setPresets({"", "line\nbreak", "say \"hi\"", "\xff\xfe", "x##y"});
    EXPECT_EQ(run("rec_garage"),
              Lines{"garage: 5 presets: []@0 [line\nbreak]@1 [say \"hi\"]@2 [\xff\xfe]@3 [x##y]@4; equipped none"});
    // The null preset keeps its place in the list: the ones after it are still read at 3 and 4. It
    // is logged as null, with neither name nor index, and after equip(2) the plug-in still reads
    // no equipped preset.
    host.garage().setNullPreset(2);
    host.garage().equip(2);
    EXPECT_EQ(run("rec_garage"),
              Lines{"garage: 5 presets: []@0 [line\nbreak]@1 null [\xff\xfe]@3 [x##y]@4; equipped none"});
    // Here the loadout save itself can be read and only its list is null, so the recorder's line
    // differs from the "null loadout save" one that garage_readable 0 leads to.
    host.garage().setReading(sandbox::GarageReading::NullPresetList);
    EXPECT_EQ(run("rec_garage"), Lines{"garage: null preset list"});
}

// One read's calls, in the order the plug-in made them, each recorded once with
// its argument; all on the game thread, so none is told or counted.
TEST_F(GarageReads, EachCallIsRecordedInOrder) {
    // One preset, not equipped, keeps the record to a single pass of the recorder's loop.
    host.garage().setPresets({"a"});
    // Drops what was recorded before this point, so that the list below starts with the read's own
    // first call.
    host.clearHostCalls();
    run("rec_garage");
    // The second LoadoutSetWrapper::IsNull asks about the equipped loadout. It is null here, so no
    // GetIndex follows it and the log line comes next. A change to the order in which the recorder
    // reads has to be repeated in this list.
    const std::vector<sandbox::HostCall> expected = {
        {"GetUserLoadoutSave", ""},
        {"LoadoutSaveWrapper::IsNull", ""},
        {"LoadoutSaveWrapper::GetPresets", ""},
        {"ArrayWrapper<LoadoutSetWrapper>::IsNull", ""},
        {"ArrayWrapper<LoadoutSetWrapper>::Count", ""},
        {"ArrayWrapper<LoadoutSetWrapper>::Get", "0"},
        {"LoadoutSetWrapper::IsNull", ""},
        {"LoadoutSetWrapper::GetName", ""},
        {"LoadoutSaveWrapper::GetIndex", ""},
        {"LoadoutSaveWrapper::GetEquippedLoadout", ""},
        {"LoadoutSetWrapper::IsNull", ""},
        {"log", "garage: 1 presets: [a]@0; equipped none"},
    };
    EXPECT_EQ(host.hostCalls(), expected);
    EXPECT_EQ(host.offGameThreadCallCount(), 0u);
}

// The handles themselves, made through a game handle of a bare engine (whose game
// thread is this one): each names one preset wherever it goes, the list is read
// live, and every copy is counted until it is destroyed.
TEST(GarageHandles, APresetHandleFollowsItsPreset) {
    // Declared before the engine, which is built from its path, so it is destroyed after it.
    TempFolder folder;
    sandbox::Engine engine(folder.path());
    sandbox::Garage& garage = engine.game.garage;
    garage.startAsAPlayers();
    const auto game = engine.makeGameHandle(engine.newOwner());
    // Taken after the game handle is made, so the differences below count only the wrappers made
    // in the inner block.
    const std::size_t baseline = sandbox::liveWrapperCount();
    {
        const LoadoutSaveWrapper save = game->GetUserLoadoutSave();
        // Kept through all the changes below and never fetched again; the counts read from it
        // later therefore show the garage as it is then.
        ArrayWrapper<LoadoutSetWrapper> presets = save.GetPresets();
        const LoadoutSetWrapper gold = presets.Get(2);
        EXPECT_EQ(gold.GetName(), "Fennec Gold");
        // The three are save, presets and gold.
        EXPECT_EQ(sandbox::liveWrapperCount(), baseline + 3);

        // The preset goes from 2 to 0 and the handle goes with it: GetIndex gives 0, and a rename
        // at 0 shows in gold's name.
        garage.move(2, 0);
        EXPECT_EQ(save.GetIndex(gold), 0);
        garage.rename(0, "Lime");
        EXPECT_EQ(gold.GetName(), "Lime");
        // Added at the end, so the sixth preset is at index 5.
        garage.add("White");
        EXPECT_EQ(presets.Count(), 6);
        EXPECT_EQ(presets.Get(5).GetName(), "White");

        // The copy makes a fourth live wrapper. The temporary ones from presets.Get(5) and the
        // like are gone by the end of their own statements and do not add to the count.
        const LoadoutSetWrapper copy = gold;
        EXPECT_EQ(sandbox::liveWrapperCount(), baseline + 4);
        EXPECT_EQ(save.GetIndex(copy), 0);
        // Removes the preset gold stands for. The handle does not slide to the one that now has
        // index 0: its index becomes -1 and its name empty.
        garage.remove(0);
        EXPECT_EQ(save.GetIndex(gold), -1);
        EXPECT_EQ(gold.GetName(), "");

        // Five presets remain, with indices 0 to 4, so these are one below the range, one just
        // past it and one further out. Each gives a null handle, for which GetIndex answers -1.
        for (const int outside : {-1, 5, 6}) {
            EXPECT_TRUE(presets.Get(outside).IsNull()) << outside;
            EXPECT_EQ(save.GetIndex(presets.Get(outside)), -1) << outside;
        }
        // Made from an address alone, as only the loader makes them: no game behind it.
        const LoadoutSetWrapper bare(0);
        // Every call on a wrapper made from address 0 has a plain answer: null, an empty name,
        // index -1 or a count of 0.
        EXPECT_TRUE(bare.IsNull());
        EXPECT_EQ(bare.GetName(), "");
        EXPECT_EQ(save.GetIndex(bare), -1);
        ArrayWrapper<LoadoutSetWrapper> bareList(0);
        EXPECT_TRUE(bareList.IsNull());
        EXPECT_EQ(bareList.Count(), 0);
    }
    // Checked after the block has closed, when every wrapper made in it has been destroyed. A copy
    // that was counted but not released would leave the number above the baseline.
    EXPECT_EQ(sandbox::liveWrapperCount(), baseline);
    EXPECT_EQ(engine.offGameThreadCallCount(), 0u);
}

// What a plug-in gets from each kind of unreadable garage; the game's equipped
// preset is Dominus Red (index 1) throughout.
TEST(GarageHandles, AnUnreadableGarageGivesNullHandles) {
    // The two unreadable states differ in the last column: with only the list null, the save still
    // gives the equipped preset and its index 1; with the save null, that is lost too and the
    // index is -1. The count is 0 in both, though the garage holds five presets.
    const struct {
        sandbox::GarageReading reading;
        bool saveNull;
        bool listNull;
        int count;
        int equipped; // GetIndex(GetEquippedLoadout())
    } cases[] = {
        {sandbox::GarageReading::Readable, false, false, 5, 1},
        {sandbox::GarageReading::NullPresetList, false, true, 0, 1},
        {sandbox::GarageReading::NullLoadoutSave, true, true, 0, -1},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        // A new engine for each case, so no reading or equipped preset is left over from the case
        // before.
        sandbox::Engine engine(folder.path());
        engine.game.garage.startAsAPlayers();
        // Index 1 rather than the starting 0, so the expected answer differs from both a zero
        // default and the -1 of a null handle.
        engine.game.garage.equip(1);
        engine.game.garage.setReading(c.reading);
        const auto game = engine.makeGameHandle(engine.newOwner());
        const LoadoutSaveWrapper save = game->GetUserLoadoutSave();
        // Also called when save is null; the result is then a null list, whose Count and Get below
        // still answer.
        ArrayWrapper<LoadoutSetWrapper> presets = save.GetPresets();
        // The number of the case, shown if a check fails.
        const int reading = static_cast<int>(c.reading);
        EXPECT_EQ(save.IsNull(), c.saveNull) << reading;
        EXPECT_EQ(presets.IsNull(), c.listNull) << reading;
        EXPECT_EQ(presets.Count(), c.count) << reading;
        // Index 0 exists in the full garage, so this handle is null exactly when the list is.
        EXPECT_EQ(presets.Get(0).IsNull(), c.listNull) << reading;
        EXPECT_EQ(save.GetIndex(save.GetEquippedLoadout()), c.equipped) << reading;
    }
}

} // namespace
