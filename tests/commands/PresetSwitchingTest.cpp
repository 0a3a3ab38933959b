// Equipping a garage preset applies its binding; gv_enabled switches that off,
// also from the start when the host restores a saved 0; both switches end at their
// variable's last value however two changes of it interleave.
// Everything goes through the sandbox: console lines, its garage, its game side.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/SandboxSession.h"

using namespace gorvane;

namespace {

using Lines = std::vector<std::string>;

const Lines kApplyAbc = {"cl_itemmod_code abc", "cl_itemmod_enabled 1"};

class PresetSwitchingTest : public testing::Test {
protected:
    void SetUp() override { session.load(); }
    SandboxSession session;
    sandbox::PluginHost& host = session.host;
};

TEST_F(PresetSwitchingTest, EquippingABoundPresetSendsTheCodeThenEnablesItemMod) {
    session.run({"gv_bind 3 abc", "garage_equip 3"});
    EXPECT_EQ(host.gameCommands(), kApplyAbc);
    EXPECT_EQ(host.itemMod().code, "abc");
    EXPECT_TRUE(host.itemMod().enabled);
    EXPECT_EQ(session.plugin().equippedSlot, 3);
}

TEST_F(PresetSwitchingTest, EquippingAnUnboundPresetOnlyRecordsIt) {
    session.run({"gv_bind 3 abc", "garage_equip 4"});
    EXPECT_TRUE(host.gameCommands().empty());
    EXPECT_EQ(session.plugin().equippedSlot, 4);
}

TEST_F(PresetSwitchingTest, SameBoundPresetTwiceAppliesTwice) {
    session.run({"gv_bind 3 abc", "garage_equip 3", "garage_equip 3"});
    EXPECT_EQ(host.gameCommands(), (Lines{kApplyAbc[0], kApplyAbc[1], kApplyAbc[0], kApplyAbc[1]}));
}

// Switched off, an equip is still seen: the page and gv_bind_current name the
// preset the player wears; only its code stays unsent.
TEST_F(PresetSwitchingTest, SwitchedOffNothingIsSentAndTheEquipIsStillRecorded) {
    session.run({"gv_bind 3 abc", "gv_bind 5 def", "garage_equip 5", "gv_enabled 0"});
    host.clearGameCommands();
    session.run({"garage_equip 3"});
    EXPECT_TRUE(host.gameCommands().empty());
    EXPECT_EQ(session.plugin().equippedSlot, 3);
    EXPECT_FALSE(session.plugin().enabled);

    // Switching back on applies nothing by itself; the next equip does.
    session.run({"gv_enabled 1"});
    EXPECT_TRUE(host.gameCommands().empty());
    EXPECT_TRUE(session.plugin().enabled);
    session.run({"garage_equip 3"});
    EXPECT_EQ(host.gameCommands(), kApplyAbc);
}

TEST_F(PresetSwitchingTest, NullParameterBlockChangesNothing) {
    session.run({"gv_bind 0 abc"});
    host.equipPresetWithoutParameters();
    EXPECT_TRUE(host.gameCommands().empty());
    EXPECT_EQ(session.plugin().equippedSlot, std::nullopt);
}

TEST_F(PresetSwitchingTest, SlotsMatchByEqualityOnly) {
    struct Case {
        int equipped;
        Lines sent;
    };
    session.run({"gv_bind -1 neg", "gv_bind 60 far"});
    const Case cases[] = {
        {-1, {"cl_itemmod_code neg", "cl_itemmod_enabled 1"}},
        {60, {"cl_itemmod_code far", "cl_itemmod_enabled 1"}},
        {59, {}},
        {0, {}},
    };
    for (const Case& c : cases) {
        host.clearGameCommands();
        host.equipPreset(c.equipped);
        EXPECT_EQ(host.gameCommands(), c.sent) << "equipped " << c.equipped;
        EXPECT_EQ(session.plugin().equippedSlot, c.equipped);
    }
}

TEST_F(PresetSwitchingTest, CodeWithInnerSpacesGoesOutUnquoted) {
    session.run({"gv_bind 3 \"a b\"", "garage_equip 3"});
    EXPECT_EQ(host.gameCommands(), (Lines{"cl_itemmod_code a b", "cl_itemmod_enabled 1"}));
    EXPECT_EQ(host.itemMod().code, "a b");
}

TEST_F(PresetSwitchingTest, WithoutAConsoleTheSlotIsRecordedButNothingSent) {
    session.run({"gv_bind 3 abc"});
    PluginFields plugin = session.plugin();
    const auto console = plugin.consoleHandle;
    plugin.consoleHandle.reset();
    session.setPlugin(plugin);
    host.equipPreset(3);
    plugin = session.plugin();
    plugin.consoleHandle = console;
    session.setPlugin(plugin);
    EXPECT_TRUE(host.gameCommands().empty());
    EXPECT_EQ(plugin.equippedSlot, 3);
}

// A code that could make the console run something other than the one item-mod
// command is held back with one line; safe codes go out byte for byte.
TEST_F(PresetSwitchingTest, ACodeThatWouldInjectACommandIsNotSent) {
    session.run({"gv_bind 3 keep", "gv_bind 1 \"abc;gv_unbind 3\""});
    const Lines output = session.run({"garage_equip 1"});
    EXPECT_TRUE(host.gameCommands().empty());
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0], "Item-mod code not applied: it contains ';'");
    EXPECT_EQ(session.run({"gv_list"}), (Lines{"Slot 1 -> abc;gv_unbind 3", "Slot 3 -> keep"}));
}

// The host restores a saved gv_enabled as the variable is registered, without a
// change notification; switching follows it from the first equip on, and the
// console still switches it afterwards.
TEST(PresetSwitchingWithSavedSetting, StartsAsTheSavedGvEnabledSays) {
    struct Case {
        const char* saved; // null: nothing saved
        bool switching;
    };
    const Case cases[] = {
        {nullptr, true}, {"1", true}, {"0", false}, {"5", true}, // clamped to 1
        {"-2", false},                                           // clamped to 0
        {"off", true},                                           // not a number: not restored, the default stays
    };
    for (const Case& c : cases) {
        const std::string label = c.saved ? std::string("saved ") + c.saved : "nothing saved";
        SandboxSession session;
        if (c.saved) {
            session.host.setSavedValue("gv_enabled", c.saved);
        }
        session.load();
        session.run({"gv_bind 2 abc", "garage_equip 2"});
        EXPECT_EQ(session.host.gameCommands(), c.switching ? kApplyAbc : Lines{}) << label;
        EXPECT_EQ(session.plugin().equippedSlot, 2) << label << ": an equip is seen, switching on or off";
        EXPECT_EQ(session.plugin().enabled, c.switching) << label;
        EXPECT_EQ(session.run({"gv_enabled"}), Lines{std::string("gv_enabled = ") + (c.switching ? "1" : "0")})
            << label;

        session.run({"gv_enabled 1"});
        session.host.clearGameCommands();
        session.run({"garage_equip 2"});
        EXPECT_EQ(session.host.gameCommands(), kApplyAbc) << label;
        EXPECT_TRUE(session.plugin().enabled) << label;
    }
}

// gv_enabled holds 0 or 1: a number typed beyond either end is stored as that end,
// and switching follows what is stored.
TEST_F(PresetSwitchingTest, TypedGvEnabledIsClampedToItsBounds) {
    struct Case {
        const char* typed;
        const char* stored;
        bool switching;
    };
    const Case cases[] = {{"5", "1", true}, {"-2", "0", false}, {"1", "1", true}, {"0", "0", false}};
    session.run({"gv_bind 2 abc"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        session.run({std::string("gv_enabled ") + c.typed});
        EXPECT_EQ(session.run({"gv_enabled"}), Lines{std::string("gv_enabled = ") + c.stored});
        EXPECT_EQ(session.plugin().enabled, c.switching);
        host.clearGameCommands();
        session.run({"garage_equip 2"});
        EXPECT_EQ(host.gameCommands(), c.switching ? kApplyAbc : Lines{});
    }
}

// Two changes of a switch close together, as from two threads: the second lands
// while the first one's change callback runs, right after the callback read the
// variable and before it stored what it read. The sandbox lands it there on cue, on
// the same thread, through the console's own path, so the second change's callback
// runs inside the first one's. Whatever order the two store in, the plug-in ends at
// the variable's last value: gv_enabled decides whether an equip applies, and
// gv_verbose whether a command answers.
TEST(SwitchChangedInsideItsCallback, EndsAtTheVariablesLastValue) {
    struct Case {
        const char* variable;
        const char* start;
        const char* typed;
        const char* landing; // the second change, and the variable's last value
    };
    const Case cases[] = {
        {"gv_enabled", "1", "0", "1"},
        {"gv_enabled", "0", "1", "0"},
        {"gv_verbose", "0", "1", "0"},
        {"gv_verbose", "1", "0", "1"},
    };
    for (const Case& c : cases) {
        const std::string variable = c.variable;
        SCOPED_TRACE(variable + " " + c.start + ", typed " + c.typed + ", " + c.landing + " landing inside");
        SandboxSession session;
        session.load();
        session.run({"gv_bind 3 abc", variable + " " + c.start});
        session.host.setValueAfterRead(variable, 1, c.landing);
        session.run({variable + " " + c.typed});
        ASSERT_EQ(session.host.readCuesWaiting(), 0u) << "the second change never landed";
        ASSERT_EQ(session.run({variable}), Lines{variable + " = " + c.landing});

        const bool enabled = variable == "gv_enabled" ? *c.landing == '1' : true;
        const bool verbose = variable == "gv_verbose" ? *c.landing == '1' : false;
        session.host.clearGameCommands();
        session.run({"garage_equip 3"});
        EXPECT_EQ(session.host.gameCommands(), enabled ? kApplyAbc : Lines{}) << "an equip applies at gv_enabled 1";
        EXPECT_EQ(session.run({"gv_unbind 4"}),
                  verbose ? Lines{"Nothing to unbind: slot 4 (Preset 5) has no binding"} : Lines{})
            << "a command answers at gv_verbose 1";
    }
}

// A change delivered while the plug-in registers a switch: it lands right after the
// registration's read of the restored value, before that reading is stored, and its
// callback runs inside the registration. The plug-in ends at the variable's last
// value, not at the older reading: registration reads again until the value holds.
TEST(SwitchChangedDuringRegistration, EndsAtTheVariablesLastValue) {
    struct Case {
        const char* variable;
        const char* saved; // null: nothing saved, the default stands
        const char* landing;
    };
    const Case cases[] = {
        {"gv_enabled", nullptr, "0"},
        {"gv_enabled", "0", "1"},
        {"gv_verbose", nullptr, "1"},
        {"gv_verbose", "1", "0"},
    };
    for (const Case& c : cases) {
        const std::string variable = c.variable;
        SCOPED_TRACE(variable + (c.saved ? std::string(" saved ") + c.saved : " unsaved") + ", " + c.landing +
                     " landing at registration");
        SandboxSession session;
        if (c.saved) {
            session.host.setSavedValue(variable, c.saved);
        }
        session.host.setValueAfterRead(variable, 1, c.landing);
        session.load();
        ASSERT_EQ(session.host.readCuesWaiting(), 0u) << "the change never landed";
        ASSERT_EQ(session.run({variable}), Lines{variable + " = " + c.landing});

        const bool enabled = variable == "gv_enabled" ? *c.landing == '1' : true;
        const bool verbose = variable == "gv_verbose" ? *c.landing == '1' : false;
        EXPECT_EQ(session.plugin().enabled, enabled);
        session.run({"gv_bind 3 abc"});
        session.host.clearGameCommands();
        session.run({"garage_equip 3"});
        EXPECT_EQ(session.host.gameCommands(), enabled ? kApplyAbc : Lines{}) << "an equip applies at gv_enabled 1";
        EXPECT_EQ(session.run({"gv_unbind 4"}),
                  verbose ? Lines{"Nothing to unbind: slot 4 (Preset 5) has no binding"} : Lines{})
            << "a command answers at gv_verbose 1";
    }
}

// Which codes are held back is tabled, byte by byte, in CodeSafetyTest. Here, codes
// the console could not bind but a file can hold: one held back with the rule's
// reason (by its last byte, so the whole code is what gets asked); and codes a
// careless sender would alter (format directives, single quotes, a backslash,
// bytes above 0x7F) sent byte for byte.
TEST(PresetSwitchingFromFile, UnsendableCodesAreHeldBackAndOthersSentUnchanged) {
    struct Case {
        std::string code;
        std::string logged; // empty: sent unchanged
    };
    const Case cases[] = {
        {"ab\"", "Item-mod code not applied: it contains '\"'"},
        {"%s%n 'x' {}\\", ""},
        {"\xc3\xa9t\xc3\xa9", ""},
    };
    for (const Case& c : cases) {
        SandboxSession session;
        writeFileBytes(session.bindingFile(), "1 " + c.code + "\r\n");
        session.load();
        const Lines output = session.run({"garage_equip 1"});
        if (c.logged.empty()) {
            EXPECT_EQ(session.host.gameCommands(), (Lines{"cl_itemmod_code " + c.code, "cl_itemmod_enabled 1"}))
                << c.code;
        } else {
            EXPECT_TRUE(session.host.gameCommands().empty()) << c.code;
            EXPECT_EQ(output, Lines{c.logged}) << c.code;
        }
    }
}

} // namespace
