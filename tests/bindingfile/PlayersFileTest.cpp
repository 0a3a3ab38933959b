// The player's file rule over bytes: what a reload, or a save that finds the file
// changed, takes from it; when a missing or empty file is not taken; and which
// left-out lines a save writes back when no copy of them can be made. The cases
// follow the rule as the player meets it: the file as it is, but the player's own
// changes in Gorvane since the last good save keep Gorvane's word, each named once,
// and no line of the file is dropped without being kept beside it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bindings/PlayersFile.h"

using namespace gorvane;

namespace {

using Lines = std::vector<std::string>;

struct TakeCase {
    const char* name;
    std::string file;      // the file's bytes as the player left them
    BindingTable table;    // Gorvane's table before the file is taken
    PlayerChanges changes; // the player's changes in Gorvane since the last good save
    BindingTable taken;
    std::string leftOut; // the lines kept beside the file, as the file holds them
    std::size_t leftOutCount;
    Lines kept; // one line for each change the file holds otherwise
};

TEST(PlayersFile, TakesTheFileButKeepsThePlayersChangesInGorvane) {
    const std::vector<TakeCase> cases = {
        {"no change: the file wins every slot, a binding only the table had goes",
         "1 edited\r\n3 added\r\n",
         {{1, "old"}, {2, "gone"}},
         {},
         {{1, "edited"}, {3, "added"}},
         "",
         0,
         {}},
        {"a hand edit of a slot the player did not change in Gorvane is taken",
         "1 edited\r\n2 mine\r\n",
         {{1, "old"}, {2, "mine"}},
         {{2, 1}},
         {{1, "edited"}, {2, "mine"}},
         "",
         0,
         {}},
        {"a binding made in Gorvane that the file lacks is kept and named",
         "1 a\r\n",
         {{1, "a"}, {2, "mine"}},
         {{2, 1}},
         {{1, "a"}, {2, "mine"}},
         "",
         0,
         {"Kept the binding of slot 2 (Preset 3) made in Gorvane: mine (the file has none)"}},
        {"the file's line a kept binding overrides is left out",
         "2 theirs\r\n5 x\r\n",
         {{2, "mine"}},
         {{2, 1}},
         {{2, "mine"}, {5, "x"}},
         "2 theirs\r\n",
         1,
         {"Kept the binding of slot 2 (Preset 3) made in Gorvane: mine (the file has theirs)"}},
        {"a removal made in Gorvane is kept; the file's line for it is left out",
         "1 a\r\n4 b\r\n",
         {{1, "a"}},
         {{4, 1}},
         {{1, "a"}},
         "4 b\r\n",
         1,
         {"Kept the removal of slot 4 (Preset 5) made in Gorvane (the file has b)"}},
        {"a change the file holds already is not named and leaves nothing out",
         "2 mine\r\n",
         {{2, "mine"}},
         {{2, 1}, {4, 2}},
         {{2, "mine"}},
         "",
         0,
         {}},
        {"every line for a changed slot is left out, with the lines that bind nothing, in the file's order",
         "2 x\r\njunk\r\n2 y\n",
         {{2, "mine"}},
         {{2, 1}},
         {{2, "mine"}},
         "2 x\r\njunk\r\n2 y\n",
         3,
         {"Kept the binding of slot 2 (Preset 3) made in Gorvane: mine (the file has y)"}},
        {"a line a later line of its slot replaces is left out",
         "1 a\r\n1 b\r\n",
         {{1, "a"}},
         {},
         {{1, "b"}},
         "1 a\r\n",
         1,
         {}},
        {"several changes, each named once, in slot order",
         "-1 file\r\n0 same\r\n9 file\r\n",
         {{-1, "mine"}, {0, "same"}, {3, "new"}},
         {{9, 3}, {3, 2}, {-1, 1}, {0, 4}},
         {{-1, "mine"}, {0, "same"}, {3, "new"}},
         "-1 file\r\n9 file\r\n",
         2,
         {"Kept the binding of slot -1 (Preset 0) made in Gorvane: mine (the file has file)",
          "Kept the binding of slot 3 (Preset 4) made in Gorvane: new (the file has none)",
          "Kept the removal of slot 9 (Preset 10) made in Gorvane (the file has file)"}},
        {"an empty file is an empty table here: whether to take it is fileVanished's word",
         "",
         {{1, "a"}},
         {},
         {},
         "",
         0,
         {}},
    };
    for (const TakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TakenFile taken = takePlayersFile(c.file, c.table, c.changes);
        EXPECT_EQ(taken.table, c.taken);
        EXPECT_EQ(taken.leftOut.bytes, c.leftOut);
        EXPECT_EQ(taken.leftOut.count, c.leftOutCount);
        EXPECT_EQ(taken.kept, c.kept);
    }
}

// The numbers tell which changes a save wrote: a change made while it wrote stays.
TEST(PlayersFile, ASaveForgetsOnlyTheChangesItWrote) {
    PlayerChanges changes = {{1, 1}, {2, 4}, {3, 2}};
    forgetSavedChanges(changes, 2);
    EXPECT_EQ(changes, (PlayerChanges{{2, 4}}));
    forgetSavedChanges(changes, 4);
    EXPECT_TRUE(changes.empty());
}

struct VanishedCase {
    const char* name;
    bool missing;
    std::string bytes;
    std::optional<std::string> known; // the bytes last read or written; none: there was no file
    bool vanished;
};

TEST(PlayersFile, AFileThatHadBindingsAndIsNowMissingOrEmptyIsNeverTaken) {
    const std::vector<VanishedCase> cases = {
        {"deleted", true, "", std::string("1 a\r\n"), true},
        {"truncated to empty", false, "", std::string("1 a\r\n"), true},
        {"still missing, never there", true, "", std::nullopt, false},
        {"made empty when it was empty", false, "", std::string(), false},
        {"missing when it was empty", true, "", std::string(), false},
        {"a file with bytes is taken, one blank line too", false, "\r\n", std::string("1 a\r\n"), false},
        {"a first file appearing", false, "1 a\r\n", std::nullopt, false},
    };
    for (const VanishedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fileVanished(c.missing, c.bytes, c.known), c.vanished);
    }
    EXPECT_EQ(vanishedFileLine(true, 3),
              "preset_bindings.cfg was missing: Gorvane's 3 bindings were written to it again");
    EXPECT_EQ(vanishedFileLine(false, 1), "preset_bindings.cfg was empty: Gorvane's 1 binding was written to it again");
}

struct WrittenBackCase {
    const char* name;
    std::string lines; // the left-out lines no copy could keep
    BindingTable table;
    std::string back; // what the save writes before the table's lines
    std::size_t count;
};

// Written back before the table's lines, a line must load as skipped again: one
// that binds nothing, or one for a slot the table binds (the table's later line
// wins). A line for a slot the table does not bind would come back as a binding.
TEST(PlayersFile, WritesBackOnlyLinesTheNextLoadSkipsAgain) {
    const std::vector<WrittenBackCase> cases = {
        {"a line that binds nothing, verbatim", "junk\x01\n", {}, "junk\x01\n", 1},
        {"the last line gets a line end", "junk", {}, "junk\r\n", 1},
        {"a line for a slot the table binds", "2 theirs\r\n", {{2, "mine"}}, "2 theirs\r\n", 1},
        {"a line for a slot the table does not bind stays out", "4 b\r\n", {{2, "mine"}}, "", 0},
        {"mixed, in order", "a\r\n4 b\r\n2 c\nz", {{2, "x"}}, "a\r\n2 c\nz\r\n", 3},
        {"none", "", {{1, "a"}}, "", 0},
    };
    for (const WrittenBackCase& c : cases) {
        SCOPED_TRACE(c.name);
        const UnreadLines back = writtenBackLines({c.lines, 0}, c.table);
        EXPECT_EQ(back.bytes, c.back);
        EXPECT_EQ(back.count, c.count);
        // What a load then makes of the file: the table's bindings, the lines skipped.
        BindingTable reloaded;
        const UnreadLines skipped = parseBindings(back.bytes + formatBindings(c.table), reloaded);
        EXPECT_EQ(reloaded, c.table);
        EXPECT_EQ(skipped.count, c.count);
    }
}

} // namespace
