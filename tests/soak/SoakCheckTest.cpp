// The soak's own footing: every check it makes reports a disagreement when the
// model is tampered with (else a passing soak would prove nothing), and a seed
// replays as the same operations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/soak/SoakChecks.h"
#include "tests/soak/SoakModel.h"
#include "tests/soak/SoakOperations.h"
#include "tests/soak/SoakRandom.h"
#include "tests/soak/SoakSession.h"
#include "tests/soak/SoakText.h"

using namespace gorvane;

namespace {

using Lines = std::vector<std::string>;

// Matches the start of a difference, because compareValue appends ": expected ..., got ..." to the
// name. Matching at position 0 also keeps "enabled" from being satisfied by a "gv_enabled"
// difference.
bool reported(const Lines& differences, const std::string& start) {
    for (const std::string& difference : differences) {
        if (difference.compare(0, start.size(), start) == 0) {
            return true;
        }
    }
    return false;
}

// Session, model and random source are created afresh here, so the seed and step count are all
// that a caller varies between runs.
Lines operationsOf(std::uint64_t seed, int steps) {
    SoakSession session;
    SoakModel model;
    SoakRandom random(seed);
    Lines accounts;
    for (int step = 0; step < steps; ++step) {
        // performRandomOperation needs somewhere to put its expectation, but this run compares
        // accounts of operations and makes no checks.
        StepExpectation ignored;
        accounts.push_back(performRandomOperation(random, session, model, ignored).account);
    }
    return accounts;
}

} // namespace

TEST(SoakChecks, EveryCheckReportsATamperedModel) {
    SoakSession session;
    SoakChecker checker(session);
    SoakModel model;
    StepExpectation loaded;
    loaded.console = {"Hooking preset change event...", "Gorvane loaded!"};
    // No beginStep comes before this compare: it would clear the two lines printed by loading,
    // which are expected here.
    ASSERT_EQ(checker.compare(model, loaded), Lines{});

    // Two bindings: slot 3 equipped, slot 5 open in edit mode.
    checker.beginStep();
    StepExpectation setUp;
    session.host.execute("gv_bind 3 abc;gv_bind 5 xyz;garage_equip 3");
    // The expectations are added in the order of the commands above, since console lines and game
    // commands are compared as ordered lists.
    expectBind(model, 3, "abc", setUp);
    expectBind(model, 5, "xyz", setUp);
    expectEquip(model, 3, setUp);
    // The header has to be open before Edit can be clicked. Its label is the unequipped one
    // because slot 3 is the equipped slot.
    session.click(headerLabel(5, false).c_str(), inBinding(5));
    toggleHeader(model, 5);
    session.click("Edit", inBinding(5));
    expectEditPressed(model, 5);
    // This agreement is the baseline for the cases below. It also marks the binding file, so the
    // write made by the set-up does not count as a write in a later step.
    ASSERT_EQ(checker.compare(model, setUp), Lines{});

    // The reports are starts of differences that must appear; further ones are allowed. A third
    // binding in the model, for instance, also yields a missing header for slot 7.
    struct Case {
        std::function<void(SoakModel&, StepExpectation&)> tamper;
        Lines reports;
    };
    const Case cases[] = {
        {[](SoakModel&, StepExpectation& s) { s.console.push_back("Gorvane loaded!"); }, {"console output"}},
        {[](SoakModel&, StepExpectation& s) { s.game.push_back("cl_itemmod_enabled 1"); }, {"game commands"}},
        {[](SoakModel&, StepExpectation& s) { s.fileWritten = true; }, {"binding file written in this step"}},
        {[](SoakModel& m, StepExpectation&) { m.bindings[7] = "q"; },
         {"gv_list", "headers in the list", "\"Total bindings: 3\" shown"}},
        {[](SoakModel& m, StepExpectation&) { m.bindings.clear(); }, {"\"No bindings yet. Add one below!\" shown"}},
        {[](SoakModel& m, StepExpectation&) { m.enabled = false; }, {"gv_enabled", "enabled", "checkbox checked"}},
        {[](SoakModel& m, StepExpectation&) { m.equippedSlot.reset(); },
         {"equippedSlot", "equipped status line", "no header \"Preset 4\""}},
        {[](SoakModel& m, StepExpectation&) { m.editingSlot.reset(); },
         {"editingSlot", "edit form under Preset 6", "view form under Preset 6"}},
        {[](SoakModel& m, StepExpectation&) { m.openHeaders.clear(); }, {"header Preset 6 open"}},
        {[](SoakModel& m, StepExpectation&) { m.newCode = "q"; }, {"newCodeBuffer"}},
        {[](SoakModel& m, StepExpectation&) { m.editCode = "q"; }, {"editCodeBuffer"}},
        {[](SoakModel& m, StepExpectation&) { m.newPresetNumber = 2; }, {"preset number shown"}},
        {[](SoakModel& m, StepExpectation&) { m.savedBindings->at(3) = "q"; },
         {"binding file bytes", "binding file read back"}},
        {[](SoakModel& m, StepExpectation&) { m.savedBindings.reset(); }, {"binding file exists"}},
    };
    for (const Case& c : cases) {
        // Each case changes its own copy, and the blank expectation says that an idle plug-in
        // prints, sends and writes nothing.
        SoakModel tampered = model;
        StepExpectation step;
        c.tamper(tampered, step);
        // The previous compare left the answer to gv_enabled in the console, which would otherwise
        // be reported as unexpected output.
        checker.beginStep();
        const Lines differences = checker.compare(tampered, step);
        for (const std::string& report : c.reports) {
            EXPECT_TRUE(reported(differences, report)) << report << " missing from " << shown(differences);
        }
    }
    // The untouched model still agrees: every report above came from its tampering.
    checker.beginStep();
    EXPECT_EQ(checker.compare(model, {}), Lines{});
}

TEST(SoakReplay, ASeedGivesTheSameOperationsEveryTime) {
    const Lines first = operationsOf(11, 200);
    EXPECT_EQ(operationsOf(11, 200), first);
    // A different seed has to differ, or operations that ignored the seed would pass the line
    // above.
    EXPECT_NE(operationsOf(12, 200), first);
}
