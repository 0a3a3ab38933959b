// Recognising a change of the garage's list. The exhaustive test holds followPresets
// to the brute-force oracle (ChangeOracle.h) for every list of up to five presets
// over three names; the table pins the consequences of the rule that the following
// of bindings is built on, in names a player would use.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "bindings/GarageChange.h"
#include "tests/garage/ChangeOracle.h"

using namespace gorvane;

namespace {

constexpr std::size_t kLongestList = 5;

// Every list of 0 to `longest` presets over `alphabet`.
std::vector<std::string> everyList(const std::string& alphabet, std::size_t longest) {
    std::vector<std::string> lists{""};
    for (std::size_t start = 0; start < lists.size(); ++start) {
        if (lists[start].size() < longest) {
            for (const char name : alphabet) {
                lists.push_back(lists[start] + name);
            }
        }
    }
    return lists;
}

std::string fatesText(const std::vector<PresetFate>& fates) {
    std::string text;
    for (const PresetFate& fate : fates) {
        switch (fate.kind) {
        case PresetFate::Kind::At:
            text += "At(" + std::to_string(fate.index) + ") ";
            break;
        case PresetFate::Kind::Gone:
            text += "Gone ";
            break;
        case PresetFate::Kind::Unclear:
            text += fate.sameName ? "Unclear(same-name) " : "Unclear(unexplained) ";
            break;
        }
    }
    return text;
}

// What a fate did to its preset, for counting which kinds of outcome a run reached.
enum FateKind { Stayed, Moved, Gone, SameName, Unexplained, kFateKinds };

FateKind kindOf(const PresetFate& fate, std::size_t oldIndex) {
    switch (fate.kind) {
    case PresetFate::Kind::At:
        return fate.index == oldIndex ? Stayed : Moved;
    case PresetFate::Kind::Gone:
        return Gone;
    case PresetFate::Kind::Unclear:
        break;
    }
    return fate.sameName ? SameName : Unexplained;
}

// True when the names first occur in the order a, b, c. The rule sees only which
// names are equal, so these old lists stand for all the others.
bool namesInFirstOrder(const std::string& list) {
    char next = 'a';
    for (const char name : list) {
        if (name == next) {
            ++next;
        } else if (name > next) {
            return false;
        }
    }
    return true;
}

// Every pair reachable in at most two steps, as the oracle groups them; and by the
// bracket rule, every other pair of an old list whose names first occur in the
// order a, b, c and a new list of up to five presets over four names.
TEST(GarageChange, FollowsEveryMinimalExplanationOfSmallLists) {
    // Fates seen, by the fewest steps (3: none within two) and by kind, so that a
    // change that stopped reaching a case shows.
    std::size_t seen[4][kFateKinds] = {};
    const std::vector<std::string> afters = everyList("abcz", kLongestList);
    std::vector<std::vector<std::string>> afterNames;
    for (const std::string& after : afters) {
        afterNames.push_back(oracle::presetNames(after));
    }
    for (const std::string& before : everyList("abc", kLongestList)) {
        const std::unordered_map<std::string, oracle::Outcome> outcomes = oracle::reachableOutcomes(before, "abcz");
        const std::vector<std::string> beforeNames = oracle::presetNames(before);
        const bool checkUnreached = namesInFirstOrder(before);
        for (std::size_t index = 0; index < afters.size(); ++index) {
            const std::string& after = afters[index];
            const auto reached = outcomes.find(after);
            if (reached == outcomes.end() && !checkUnreached) {
                continue;
            }
            const int steps = reached == outcomes.end() ? 3 : reached->second.steps;
            const std::vector<PresetFate> expected =
                reached == outcomes.end() ? oracle::bracketFates(before, after) : reached->second.fates;
            const std::vector<PresetFate> fates = followPresets(beforeNames, afterNames[index]);
            ASSERT_TRUE(fates == expected) << "'" << before << "' to '" << after << "' (" << steps
                                           << " steps): " << fatesText(fates) << "instead of " << fatesText(expected);
            for (std::size_t k = 0; k < fates.size(); ++k) {
                ++seen[steps][kindOf(fates[k], k)];
            }
        }
    }
    // No step leaves every preset where it was; one step cannot leave a preset unclear
    // without a name it shares.
    const bool reachable[4][kFateKinds] = {
        {true, false, false, false, false},
        {true, true, true, true, false},
        {true, true, true, true, true},
        {true, true, false, true, true},
    };
    for (std::size_t steps = 0; steps < 4; ++steps) {
        for (std::size_t kind = 0; kind < kFateKinds; ++kind) {
            EXPECT_EQ(seen[steps][kind] > 0, reachable[steps][kind]) << steps << " steps, fate kind " << kind;
        }
    }
}

struct ChangeCase {
    const char* what;
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::vector<PresetFate> fates;
};

const PresetFate kGone = PresetFate::gone();
const PresetFate kSameName = PresetFate::unclear(true);
const PresetFate kUnexplained = PresetFate::unclear(false);

PresetFate at(std::size_t index) {
    return PresetFate::at(index);
}

const std::vector<std::string> kGarage = {"Red", "Blue", "Green", "Gold", "Black"};

TEST(GarageChange, ConsequencesOfTheRule) {
    const std::vector<ChangeCase> cases = {
        {"nothing changed", kGarage, kGarage, {at(0), at(1), at(2), at(3), at(4)}},
        {"one delete", kGarage, {"Red", "Blue", "Gold", "Black"}, {at(0), at(1), kGone, at(2), at(3)}},
        {"one insert",
         kGarage,
         {"White", "Red", "Blue", "Green", "Gold", "Black"},
         {at(1), at(2), at(3), at(4), at(5)}},
        {"a rename keeps the index",
         kGarage,
         {"Red", "Blue", "Lime", "Gold", "Black"},
         {at(0), at(1), at(2), at(3), at(4)}},
        {"one move", kGarage, {"Red", "Green", "Gold", "Black", "Blue"}, {at(0), at(4), at(1), at(2), at(3)}},
        {"one swap", kGarage, {"Red", "Gold", "Green", "Blue", "Black"}, {at(0), at(3), at(2), at(1), at(4)}},
        {"a delete and an add under the same name is one move",
         kGarage,
         {"Red", "Blue", "Gold", "Black", "Green"},
         {at(0), at(1), at(4), at(2), at(3)}},
        {"deleting one of two equal neighbours",
         {"Red", "Red", "Blue"},
         {"Red", "Blue"},
         {kSameName, kSameName, at(1)}},
        {"moving one of two equal names",
         {"Red", "Blue", "Red"},
         {"Blue", "Red", "Red"},
         {kSameName, at(0), kSameName}},
        {"two renames", kGarage, {"Pink", "Blue", "Green", "Lime", "Black"}, {at(0), at(1), at(2), at(3), at(4)}},
        {"two deletes", kGarage, {"Blue", "Gold", "Black"}, {kGone, at(0), kGone, at(1), at(2)}},
        {"two inserts",
         kGarage,
         {"Red", "White", "Blue", "Green", "Gold", "Pink", "Black"},
         {at(0), at(2), at(3), at(4), at(6)}},
        {"a delete and a rename of presets that are not neighbours",
         kGarage,
         {"Pink", "Blue", "Gold", "Black"},
         {at(0), at(1), kGone, at(2), at(3)}},
        // Deleting Blue and renaming Green gives the same list.
        {"a delete and a rename of neighbours",
         kGarage,
         {"Red", "Lime", "Gold", "Black"},
         {at(0), kUnexplained, kUnexplained, at(2), at(3)}},
        {"a delete and a new preset at the end could be a move and a rename",
         kGarage,
         {"Red", "Blue", "Gold", "Black", "White"},
         {at(0), at(1), kUnexplained, at(2), at(3)}},
        // Three steps: the prefix stays, the suffix moves by the difference in length.
        {"more than two steps",
         kGarage,
         {"Red", "X", "Y", "Z", "W", "Black"},
         {at(0), kUnexplained, kUnexplained, kUnexplained, at(5)}},
        {"a prefix name that also occurs between is unclear",
         {"Red", "Blue", "Green", "Gold"},
         {"Red", "X", "Y", "Red", "Gold"},
         {kSameName, kUnexplained, kUnexplained, at(4)}},
        // Old prefix and suffix would overlap on "a": capped, the suffix is shorter.
        {"the suffix is capped by the prefix",
         {"a", "a", "a"},
         {"a", "a", "a", "x", "y", "a", "a"},
         {kSameName, kSameName, kSameName}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fatesText(followPresets(c.before, c.after)), fatesText(c.fates));
    }
}

// Past kTwoStepListLimit presets, one step is still recognised; two steps fall to
// the bracket rule.
TEST(GarageChange, LongListsAreNotSearchedForTwoSteps) {
    std::vector<std::string> before;
    for (std::size_t k = 0; k <= kTwoStepListLimit; ++k) {
        before.push_back("p" + std::to_string(k));
    }
    std::vector<std::string> oneDelete = before;
    oneDelete.erase(oneDelete.begin() + 5);
    EXPECT_EQ(followPresets(before, oneDelete)[5], kGone);
    EXPECT_EQ(followPresets(before, oneDelete)[6], at(5));

    std::vector<std::string> twoRenames = before;
    twoRenames[3] = "x";
    twoRenames[7] = "y";
    const std::vector<PresetFate> fates = followPresets(before, twoRenames);
    EXPECT_EQ(fates[2], at(2));
    EXPECT_EQ(fates[3], kUnexplained);
    EXPECT_EQ(fates[7], kUnexplained);
    EXPECT_EQ(fates[8], at(8));

    // One preset fewer and the same two renames are recognised.
    before.pop_back();
    twoRenames.pop_back();
    EXPECT_EQ(followPresets(before, twoRenames)[3], at(3));
}

} // namespace
