// The names file taken when it may have changed outside Gorvane: the file's word,
// except what Gorvane changed since the file last held its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bindings/GarageMemory.h"
#include "bindings/NamesMerge.h"

using namespace gorvane;

namespace {

using Lines = std::vector<std::string>;
using List = std::vector<std::string>;

// Slots count from zero while the messages count presets from one: slot 2 here is the entry a kept
// line calls "Preset 3".
AsideBinding gone(std::int32_t slot, const char* name, const char* code, std::uint64_t id) {
    return {slot, AsideReason::Gone, name, code, id};
}

// Takes its parts by value and moves them, so each case owns its copies of the shared constants.
// The last number is the id the next new set-aside entry gets.
GarageMemory memory(std::optional<List> list, std::map<std::int32_t, NamedBinding> named,
                    std::vector<AsideBinding> aside, std::uint64_t nextId) {
    return {std::move(list), std::move(named), std::move(aside), nextId};
}

const List kFive = {"Red", "Blue", "Green", "Gold", "Black"};
// kFive without "Green", so the later presets move down a slot: Gold from 3 to 2, Black from 4 to
// 3.
const List kFour = {"Red", "Blue", "Gold", "Black"};
const std::map<std::int32_t, NamedBinding> kFiveNamed = {{0, {"Red", "c0"}}, {1, {"Blue", "c1"}}};
// Differs from kFiveNamed in slots 1 and 2, so a result that pairs one side's list with the other
// side's names fails.
const std::map<std::int32_t, NamedBinding> kFourNamed = {{0, {"Red", "c0"}}, {2, {"Gold", "c3"}}};

std::string kept(const std::string& what) {
    return std::string(kKeptOverNamesFile) + what;
}

} // namespace

TEST(NamesMerge, TheFileIsTakenExceptWhatChangedInGorvaneSince) {
    // The first three memories are the inputs: what the file last held of Gorvane's own, what
    // Gorvane holds now, and what the file says now. The last two members are the expected result
    // and the lines told about it.
    struct Case {
        const char* what;
        GarageMemory saved;
        GarageMemory current;
        GarageMemory file;
        GarageMemory taken;
        Lines kept;
    };
    const AsideBinding green = gone(2, "Green", "c2", 1);
    const AsideBinding black = gone(4, "Black", "c4", 2);
    // The next id follows the current memory, not the file: a file saying 9 still yields 2. With
    // Green saved and current, Black set aside since and neither in the file, Green goes and Black
    // stays. A hand-added entry with id 7 is renumbered to 2, and the next id becomes 3.
    const Case cases[] = {
        {"nothing changed anywhere",
         memory(kFive, kFiveNamed, {green}, 2),
         memory(kFive, kFiveNamed, {green}, 2),
         memory(kFive, kFiveNamed, {green}, 9),
         memory(kFive, kFiveNamed, {green}, 2),
         {}},
        {"a set-aside line deleted by hand",
         memory(kFive, kFiveNamed, {green}, 2),
         memory(kFive, kFiveNamed, {green}, 2),
         memory(kFive, kFiveNamed, {}, 1),
         memory(kFive, kFiveNamed, {}, 2),
         {}},
        {"a list edited by hand, with its names",
         memory(kFive, kFiveNamed, {}, 1),
         memory(kFive, kFiveNamed, {}, 1),
         memory(kFour, kFourNamed, {}, 1),
         memory(kFour, kFourNamed, {}, 1),
         {}},
        {"a list a read changed since wins over the file's, names and all",
         memory(kFive, kFiveNamed, {}, 1),
         memory(kFour, kFourNamed, {}, 1),
         memory(List{"White"}, {}, {}, 1),
         memory(kFour, kFourNamed, {}, 1),
         {kept("the garage's list as Gorvane read it last")}},
        {"the same list read again is not said",
         memory(kFive, kFiveNamed, {}, 1),
         memory(kFour, kFourNamed, {}, 1),
         memory(kFour, {}, {}, 1),
         memory(kFour, kFourNamed, {}, 1),
         {}},
        {"set aside since, the file edited otherwise",
         memory(kFive, kFiveNamed, {green}, 2),
         memory(kFour, kFourNamed, {green, black}, 3),
         memory(kFive, kFiveNamed, {}, 1),
         memory(kFour, kFourNamed, {black}, 3),
         {kept("the garage's list as Gorvane read it last"), kept("\"Black\" (was Preset 5) set aside")}},
        {"no longer set aside since, the file still has it",
         memory(kFive, kFiveNamed, {green, black}, 3),
         memory(kFive, kFiveNamed, {black}, 3),
         memory(kFive, kFiveNamed, {green, black}, 9),
         memory(kFive, kFiveNamed, {black}, 3),
         {kept("\"Green\" (was Preset 3) no longer set aside")}},
        {"a set-aside line added by hand gets a new id",
         memory(kFive, kFiveNamed, {green}, 2),
         memory(kFive, kFiveNamed, {green}, 2),
         memory(kFive, kFiveNamed, {gone(4, "Black", "c4", 7), green}, 9),
         memory(kFive, kFiveNamed, {gone(4, "Black", "c4", 2), green}, 3),
         {}},
    };
    for (const Case& c : cases) {
        // All three arguments have the same type, so a swapped order would still compile.
        const TakenNames taken = takeChangedNames(c.saved, c.current, c.file);
        EXPECT_EQ(taken.memory, c.taken) << c.what;
        // Compared as a vector, so order counts: the line about the list comes before those about
        // set-aside entries.
        EXPECT_EQ(taken.kept, c.kept) << c.what;
    }
}
