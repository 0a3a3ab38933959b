// Applying a read of the garage: the scenarios of bindings following their presets
// as one table (the table, the memory and the told lines after the read), then the
// cases around them: collisions, following off or paused, to-learn bindings beside
// a move. The texts are the ones the player reads, spelled out here.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bindings/GarageFollow.h"

using namespace gorvane;

namespace {

using List = std::vector<std::string>;
using Named = std::map<std::int32_t, NamedBinding>;
using Aside = std::vector<AsideBinding>;

// The names are all different, so a preset in a later read can be recognised by its name alone;
// the row about two presets of one name brings its own list. Positions here are slots counted from
// 0, while the told lines count presets from 1: Green is slot 2 and "Preset 3".
const List kGarage = {"Red", "Blue", "Green", "Gold", "Black"};
// Slot n holds code cn, so a code in an expected table shows where its binding started: {2, "c3"}
// after a read means that the binding of slot 3 is now on slot 2.
const BindingTable kAllBound = {{0, "c0"}, {1, "c1"}, {2, "c2"}, {3, "c3"}, {4, "c4"}};

// The memory after a read of `list` with `table` bound: every binding on a preset of
// the list named.
GarageMemory learned(const List& list, const BindingTable& table) {
    // The set-aside list and nextAsideId keep the defaults of GarageMemory. The rows that expect a
    // first new entry with id 1 rest on that default.
    GarageMemory memory;
    memory.list = list;
    for (const auto& [slot, code] : table) {
        // A slot outside the list gets no name, which leaves its binding to learn. The test for a
        // negative slot comes before the cast, since -1 as a size_t would be a huge index. With
        // two presets listed, slots 0 and 1 are named and slot 2 is not.
        if (slot >= 0 && static_cast<std::size_t>(slot) < list.size()) {
            memory.named[slot] = {list[static_cast<std::size_t>(slot)], code};
        }
    }
    return memory;
}

// Adds the quotes and escapes nothing: a row whose name needs escaping passes the text already
// escaped, so that the expectation does not lean on the code under test.
std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// The lines as the player reads them; presets are counted from 1.
ToldLine moved(const std::string& name, int from, int to) {
    // Both numbers are presets, one more than the slots in the tables: a binding going from slot 3
    // to slot 2 is told as moved("Gold", 4, 3). The false after the text is verboseOnly, as for
    // the other lines about a binding that left its slot.
    return {quoted(name) + " moved from Preset " + std::to_string(from) + " to Preset " + std::to_string(to) +
                "; its binding moved with it.",
            false};
}

ToldLine gone(const std::string& name, int preset) {
    // The preset is the one the binding had before the read, because the new list has no place for
    // it.
    return {quoted(name) + " (Preset " + std::to_string(preset) +
                ") is no longer in the garage; its binding is set aside on Gorvane's page.",
            false};
}

// WHO is the name and preset, or the preset alone for a binding without a name.
ToldLine held(const std::string& who, const std::string& reason) {
    return {who + " could not be followed: " + reason + "; its binding is held on Gorvane's page.", false};
}

ToldLine renamed(int preset, const std::string& from, const std::string& to) {
    // A rename leaves the binding on its slot and changes the remembered name, so the line is
    // marked verboseOnly. A preset that is renamed and also moves is told through moved() instead,
    // under its old name.
    return {"Preset " + std::to_string(preset) + " was renamed from " + quoted(from) + " to " + quoted(to) +
                "; its binding stays.",
            true};
}

// The number is the length of the list read, not the count of bindings: the row with the
// incomplete list has five bindings and four presets, and expects 4.
ToldLine learnedNames(int presets) {
    return {"Learned the names of the garage's " + std::to_string(presets) +
                " presets; bindings follow their presets from now on.",
            true};
}

// Goes into held() as the reason for AsideReason::Unexplained. The reasons for a shared name and
// for a collision carry a name or a preset number, so their rows spell them out.
const std::string kUnexplained = "Gorvane cannot tell where it went";

// The rows fill these fields by position, so a field added or moved here has to be added or moved
// in every row of both tables.
struct FollowCase {
    const char* what;
    BindingTable table; // before the read
    GarageMemory memory;
    List read;
    // False stands for following paused or off: the bindings stay on their slots and no line is
    // told, but the memory still takes the new list and names the bindings by it.
    bool follow;
    BindingTable tableAfter;
    Named namedAfter;
    // The whole set-aside list after the read, with earlier entries first and new ones behind
    // them. The last number of an entry is its id.
    Aside asideAfter;
    // In the order of the presets before the read, whatever the outcome of each binding: when Blue
    // goes from Preset 2 to 5, its line stands before that of Green, which goes from 3 to 2.
    std::vector<ToldLine> told;
    bool tableChanged;
    // Separate from tableChanged, because a read can teach new names without moving a binding:
    // renaming Green to Lime leaves the table alone and changes the memory.
    bool memoryChanged;
};

void expectFollows(const FollowCase& c) {
    SCOPED_TRACE(c.what);
    // followGarage changes the table and the memory in place, so it works on copies and the row
    // keeps its values from before the read for the comparisons below.
    BindingTable table = c.table;
    GarageMemory memory = c.memory;
    const std::uint64_t firstId = memory.nextAsideId;
    const GarageFollowOutcome outcome = followGarage(table, memory, c.read, c.follow);
    EXPECT_EQ(table, c.tableAfter);
    // Holds for every row, with following on or off: the list just read becomes the one that the
    // next read is compared with.
    EXPECT_EQ(memory.list, std::optional<List>(c.read));
    EXPECT_EQ(memory.named, c.namedAfter);
    EXPECT_EQ(memory.aside, c.asideAfter);
    // Each new entry uses up one id and nothing else does. With one earlier entry, two entries
    // after the read and a next id of 5, the result must be 5 + (2 - 1) = 6.
    EXPECT_EQ(memory.nextAsideId, firstId + (c.asideAfter.size() - c.memory.aside.size()));
    // An ASSERT, since the loop indexes outcome.told by the expected length and would run past the
    // end of a shorter one. A failure leaves this function, skipping the two flags below, and the
    // caller goes on to the next row.
    ASSERT_EQ(outcome.told.size(), c.told.size());
    for (std::size_t i = 0; i < c.told.size(); ++i) {
        EXPECT_EQ(outcome.told[i].text, c.told[i].text);
        EXPECT_EQ(outcome.told[i].verboseOnly, c.told[i].verboseOnly) << c.told[i].text;
    }
    EXPECT_EQ(outcome.tableChanged, c.tableChanged);
    EXPECT_EQ(outcome.memoryChanged, c.memoryChanged);
}

// The garage starts as Red, Blue, Green, Gold, Black with c0-c4 bound on all five and
// named, unless the row says otherwise; rows are numbered as in the design's
// scenarios. Row 11 makes no read, and row 17 (switching off) reads as row 1 here.
TEST(GarageFollow, Scenarios) {
    // The presets without a binding change places in this row too, and the expected lines show
    // that they are passed over in silence: deleting Blue tells one line and leaves the table
    // empty.
    const BindingTable onlyBlue = {{1, "c1"}};
    // The second Red, slot 1, has no binding. When one Red is left, nothing shows which of the two
    // it is, so c0 is set aside rather than guessed at, while Blue has a name of its own and c2
    // follows it from slot 2 to slot 1.
    const BindingTable twoReds = {{0, "c0"}, {2, "c2"}};
    // The memory still has c2 for Green, so the first read with this table moves nothing and
    // learns that c9 belongs to Green. The row after it starts from that memory, and c9 then moves
    // with Green.
    const BindingTable handEdited = {{0, "c0"}, {1, "c1"}, {2, "c9"}, {3, "c3"}, {4, "c4"}};
    // Without the old list there is nothing to compare the read with, so the codes stay on their
    // slots and take the names found there: c2 becomes Gold's although it was bound to Green. Slot
    // 4 is past the four presets, so c4 stays in the table without a name.
    GarageMemory namesWithoutList = learned(kGarage, kAllBound);
    namesWithoutList.list.reset();
    // The memory that row 1 leaves behind, less its set-aside entry. The next id is 2 because id 1
    // was used for that entry, and an id is not given again after its entry is forgotten.
    GarageMemory row18 = learned({"Red", "Blue", "Gold", "Black"}, {{0, "c0"}, {1, "c1"}, {2, "c3"}, {3, "c4"}});
    row18.nextAsideId = 2;
    // Rows 7, 8 and 9 show where following stops. Lime stands in Green's place among unmoved
    // neighbours, so it is a rename. Green found again at the end is a move from 3 to 5. White at
    // the end could be a new preset or Green renamed and moved, so that binding is held.
    const std::vector<FollowCase> cases = {
        {"1: delete Green",
         kAllBound,
         learned(kGarage, kAllBound),
         {"Red", "Blue", "Gold", "Black"},
         true,
         {{0, "c0"}, {1, "c1"}, {2, "c3"}, {3, "c4"}},
         {{0, {"Red", "c0"}}, {1, {"Blue", "c1"}}, {2, {"Gold", "c3"}}, {3, {"Black", "c4"}}},
         {{2, AsideReason::Gone, "Green", "c2", 1}},
         {gone("Green", 3), moved("Gold", 4, 3), moved("Black", 5, 4)},
         true,
         true},
        {"2: only Blue bound; delete Blue",
         onlyBlue,
         learned(kGarage, onlyBlue),
         {"Red", "Green", "Gold", "Black"},
         true,
         {},
         {},
         {{1, AsideReason::Gone, "Blue", "c1", 1}},
         {gone("Blue", 2)},
         true,
         true},
        {"3: delete Black",
         kAllBound,
         learned(kGarage, kAllBound),
         {"Red", "Blue", "Green", "Gold"},
         true,
         {{0, "c0"}, {1, "c1"}, {2, "c2"}, {3, "c3"}},
         {{0, {"Red", "c0"}}, {1, {"Blue", "c1"}}, {2, {"Green", "c2"}}, {3, {"Gold", "c3"}}},
         {{4, AsideReason::Gone, "Black", "c4", 1}},
         {gone("Black", 5)},
         true,
         true},
        {"4: add White at the front",
         kAllBound,
         learned(kGarage, kAllBound),
         {"White", "Red", "Blue", "Green", "Gold", "Black"},
         true,
         {{1, "c0"}, {2, "c1"}, {3, "c2"}, {4, "c3"}, {5, "c4"}},
         {{1, {"Red", "c0"}}, {2, {"Blue", "c1"}}, {3, {"Green", "c2"}}, {4, {"Gold", "c3"}}, {5, {"Black", "c4"}}},
         {},
         {moved("Red", 1, 2), moved("Blue", 2, 3), moved("Green", 3, 4), moved("Gold", 4, 5), moved("Black", 5, 6)},
         true,
         true},
        {"5: swap Blue and Gold",
         kAllBound,
         learned(kGarage, kAllBound),
         {"Red", "Gold", "Green", "Blue", "Black"},
         true,
         {{0, "c0"}, {1, "c3"}, {2, "c2"}, {3, "c1"}, {4, "c4"}},
         {{0, {"Red", "c0"}}, {1, {"Gold", "c3"}}, {2, {"Green", "c2"}}, {3, {"Blue", "c1"}}, {4, {"Black", "c4"}}},
         {},
         {moved("Blue", 2, 4), moved("Gold", 4, 2)},
         true,
         true},
        {"6: move Blue to the end",
         kAllBound,
         learned(kGarage, kAllBound),
         {"Red", "Green", "Gold", "Black", "Blue"},
         true,
         {{0, "c0"}, {1, "c2"}, {2, "c3"}, {3, "c4"}, {4, "c1"}},
         {{0, {"Red", "c0"}}, {1, {"Green", "c2"}}, {2, {"Gold", "c3"}}, {3, {"Black", "c4"}}, {4, {"Blue", "c1"}}},
         {},
         {moved("Blue", 2, 5), moved("Green", 3, 2), moved("Gold", 4, 3), moved("Black", 5, 4)},
         true,
         true},
        {"7: rename Green to Lime",
         kAllBound,
         learned(kGarage, kAllBound),
         {"Red", "Blue", "Lime", "Gold", "Black"},
         true,
         kAllBound,
         {{0, {"Red", "c0"}}, {1, {"Blue", "c1"}}, {2, {"Lime", "c2"}}, {3, {"Gold", "c3"}}, {4, {"Black", "c4"}}},
         {},
         {renamed(3, "Green", "Lime")},
         false,
         true},
        {"8: delete Green, then add \"Green\" at the end",
         kAllBound,
         learned(kGarage, kAllBound),
         {"Red", "Blue", "Gold", "Black", "Green"},
         true,
         {{0, "c0"}, {1, "c1"}, {2, "c3"}, {3, "c4"}, {4, "c2"}},
         {{0, {"Red", "c0"}}, {1, {"Blue", "c1"}}, {2, {"Gold", "c3"}}, {3, {"Black", "c4"}}, {4, {"Green", "c2"}}},
         {},
         {moved("Green", 3, 5), moved("Gold", 4, 3), moved("Black", 5, 4)},
         true,
         true},
        {"9: delete Green, then add \"White\" at the end",
         kAllBound,
         learned(kGarage, kAllBound),
         {"Red", "Blue", "Gold", "Black", "White"},
         true,
         {{0, "c0"}, {1, "c1"}, {2, "c3"}, {3, "c4"}},
         {{0, {"Red", "c0"}}, {1, {"Blue", "c1"}}, {2, {"Gold", "c3"}}, {3, {"Black", "c4"}}},
         {{2, AsideReason::Unexplained, "Green", "c2", 1}},
         {held("\"Green\" (Preset 3)", kUnexplained), moved("Gold", 4, 3), moved("Black", 5, 4)},
         true,
         true},
        {"10: garage Red, Red, Blue; c0 on P1, c2 on P3; delete the first Red",
         twoReds,
         learned({"Red", "Red", "Blue"}, twoReds),
         {"Red", "Blue"},
         true,
         {{1, "c2"}},
         {{1, {"Blue", "c2"}}},
         {{0, AsideReason::SameName, "Red", "c0", 1}},
         {held("\"Red\" (Preset 1)", "two presets are named \"Red\""), moved("Blue", 3, 2)},
         true,
         true},
        {"12: no names file; first read",
         kAllBound,
         GarageMemory{},
         kGarage,
         true,
         kAllBound,
         learned(kGarage, kAllBound).named,
         {},
         {learnedNames(5)},
         false,
         true},
        // Its bound lines were read, but without a list they drive no move.
        {"13: the names file's list was incomplete; Green deleted since",
         kAllBound,
         namesWithoutList,
         {"Red", "Blue", "Gold", "Black"},
         true,
         kAllBound,
         {{0, {"Red", "c0"}}, {1, {"Blue", "c1"}}, {2, {"Gold", "c2"}}, {3, {"Black", "c3"}}},
         {},
         {learnedNames(4)},
         false,
         true},
        {"14 and 16: following paused or off; delete Green",
         kAllBound,
         learned(kGarage, kAllBound),
         {"Red", "Blue", "Gold", "Black"},
         false,
         kAllBound,
         {{0, {"Red", "c0"}}, {1, {"Blue", "c1"}}, {2, {"Gold", "c2"}}, {3, {"Black", "c3"}}},
         {},
         {},
         false,
         true},
        {"15: binding file edited by hand, 2 c9",
         handEdited,
         learned(kGarage, kAllBound),
         kGarage,
         true,
         handEdited,
         learned(kGarage, handEdited).named,
         {},
         {},
         false,
         true},
        {"15, then Blue deleted: c9 moves with Green",
         handEdited,
         learned(kGarage, handEdited),
         {"Red", "Green", "Gold", "Black"},
         true,
         {{0, "c0"}, {1, "c9"}, {2, "c3"}, {3, "c4"}},
         {{0, {"Red", "c0"}}, {1, {"Green", "c9"}}, {2, {"Gold", "c3"}}, {3, {"Black", "c4"}}},
         {{1, AsideReason::Gone, "Blue", "c1", 1}},
         {gone("Blue", 2), moved("Green", 3, 2), moved("Gold", 4, 3), moved("Black", 5, 4)},
         true,
         true},
        // The page bound row 1's set-aside code to Preset 5 and forgot the entry; the
        // player had added Green back at the end, so the read names it there.
        {"18: row 1, then Green's code bound to Preset 5 from the page",
         {{0, "c0"}, {1, "c1"}, {2, "c3"}, {3, "c4"}, {4, "c2"}},
         row18,
         {"Red", "Blue", "Gold", "Black", "Green"},
         true,
         {{0, "c0"}, {1, "c1"}, {2, "c3"}, {3, "c4"}, {4, "c2"}},
         {{0, {"Red", "c0"}}, {1, {"Blue", "c1"}}, {2, {"Gold", "c3"}}, {3, {"Black", "c4"}}, {4, {"Green", "c2"}}},
         {},
         {},
         false,
         true},
    };
    for (const FollowCase& c : cases) {
        expectFollows(c);
    }
}

TEST(GarageFollow, AroundTheScenarios) {
    // Here the memory is not refreshed after the edit, so slot 2 is remembered with c2 while the
    // table holds c9. The binding is told as "Preset 3" without a name, yet its set-aside entry
    // takes the name Green, which the old list has at that slot.
    const BindingTable handEdited = {{0, "c0"}, {1, "c1"}, {2, "c9"}, {3, "c3"}, {4, "c4"}};
    // Slot 2 lies past the two presets of the old list, so c9 has no name and stays put. White at
    // the front sends Blue from slot 1 to slot 2, onto c9; both are set aside, and the entry of c9
    // has an empty name. Red still moves from slot 0 to slot 1.
    const BindingTable outsideList = {{0, "c0"}, {1, "c1"}, {2, "c9"}};
    const BindingTable besideMove = {{-1, "cN"}, {0, "c0"}, {1, "c1"}, {2, "c2"}, {3, "c3"}, {4, "c9"}};
    GarageMemory earlierAside = learned(kGarage, kAllBound);
    // The new entry for Black must come after this one and take id 5, leaving slot, reason, name,
    // code and id of the old entry untouched.
    earlierAside.aside = {{7, AsideReason::Collision, "Old", "c7", 4}};
    earlierAside.nextAsideId = 5;
    // The last row swaps two names that need escaping: the memory keeps their raw bytes, and the
    // told lines show them escaped.
    const std::vector<FollowCase> cases = {
        // Green's binding is to learn, so it stays on Preset 3, where Gold would move.
        {"a named binding moves onto a to-learn one",
         handEdited,
         learned(kGarage, kAllBound),
         {"Red", "Blue", "Gold", "Black"},
         true,
         {{0, "c0"}, {1, "c1"}, {3, "c4"}},
         {{0, {"Red", "c0"}}, {1, {"Blue", "c1"}}, {3, {"Black", "c4"}}},
         {{2, AsideReason::Collision, "Green", "c9", 1}, {3, AsideReason::Collision, "Gold", "c3", 2}},
         {held("Preset 3", "two bindings would be on Preset 3"),
          held("\"Gold\" (Preset 4)", "two bindings would be on Preset 3"), moved("Black", 5, 4)},
         true,
         true},
        {"a named binding moves onto one outside the list",
         outsideList,
         learned({"Red", "Blue"}, outsideList),
         {"White", "Red", "Blue"},
         true,
         {{1, "c0"}},
         {{1, {"Red", "c0"}}},
         {{1, AsideReason::Collision, "Blue", "c1", 1}, {2, AsideReason::Collision, "", "c9", 2}},
         {moved("Red", 1, 2), held("\"Blue\" (Preset 2)", "two bindings would be on Preset 3"),
          held("Preset 3", "two bindings would be on Preset 3")},
         true,
         true},
        // Black's code was bound again (c9): to learn, it stays on Preset 5, now
        // outside the list; slot -1 never moves.
        {"to-learn bindings beside a move",
         besideMove,
         learned(kGarage, kAllBound),
         {"Red", "Blue", "Gold", "Black"},
         true,
         {{-1, "cN"}, {0, "c0"}, {1, "c1"}, {2, "c3"}, {4, "c9"}},
         {{0, {"Red", "c0"}}, {1, {"Blue", "c1"}}, {2, {"Gold", "c3"}}},
         {{2, AsideReason::Gone, "Green", "c2", 1}},
         {gone("Green", 3), moved("Gold", 4, 3)},
         true,
         true},
        {"earlier set-aside bindings stay as they are",
         kAllBound,
         earlierAside,
         {"Red", "Blue", "Green", "Gold"},
         true,
         {{0, "c0"}, {1, "c1"}, {2, "c2"}, {3, "c3"}},
         {{0, {"Red", "c0"}}, {1, {"Blue", "c1"}}, {2, {"Green", "c2"}}, {3, {"Gold", "c3"}}},
         {{7, AsideReason::Collision, "Old", "c7", 4}, {4, AsideReason::Gone, "Black", "c4", 5}},
         {gone("Black", 5)},
         true,
         true},
        {"a read that changes nothing",
         kAllBound,
         learned(kGarage, kAllBound),
         kGarage,
         true,
         kAllBound,
         learned(kGarage, kAllBound).named,
         {},
         {},
         false,
         false},
        // One unambiguous explanation: White inserted, Blue renamed. The line uses the
        // name the binding was made under.
        {"a preset renamed as it moved is told by its old name",
         kAllBound,
         learned(kGarage, kAllBound),
         {"White", "Red", "Navy", "Green", "Gold", "Black"},
         true,
         {{1, "c0"}, {2, "c1"}, {3, "c2"}, {4, "c3"}, {5, "c4"}},
         {{1, {"Red", "c0"}}, {2, {"Navy", "c1"}}, {3, {"Green", "c2"}}, {4, {"Gold", "c3"}}, {5, {"Black", "c4"}}},
         {},
         {moved("Red", 1, 2), moved("Blue", 2, 3), moved("Green", 3, 4), moved("Gold", 4, 5), moved("Black", 5, 6)},
         true,
         true},
        {"names are shown escaped",
         {{0, "c0"}, {1, "c1"}},
         learned({"a\"b", "\n"}, {{0, "c0"}, {1, "c1"}}),
         {"\n", "a\"b"},
         true,
         {{0, "c1"}, {1, "c0"}},
         {{0, {"\n", "c1"}}, {1, {"a\"b", "c0"}}},
         {},
         {moved("a\\\"b", 1, 2), moved("\\x0A", 2, 1)},
         true,
         true},
    };
    for (const FollowCase& c : cases) {
        expectFollows(c);
    }
}

} // namespace
