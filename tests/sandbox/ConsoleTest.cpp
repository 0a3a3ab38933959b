// The sandbox console as a plug-in meets it: how lines become statements and
// words, console variables, the game's item-mod variables, and the log.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/sandbox/RecorderSession.h"
#include "tests/sandbox/fixtures/RecorderTexts.h"

namespace {

struct LineCase {
    const char* line;
    Lines output; // `rec` logs its words, each in brackets
};

class ConsoleParsing : public RecorderSession {};

TEST_F(ConsoleParsing, CutsLinesIntoStatementsAndWords) {
    const LineCase cases[] = {
        {"rec a b", {"[rec] [a] [b]"}},
        {"  rec \t a \t\t b \t", {"[rec] [a] [b]"}},
        {"rec \"a  b\" c", {"[rec] [a  b] [c]"}},
        {"\"rec\" a", {"[rec] [a]"}},
        {"rec \"\" x", {"[rec] [] [x]"}},
        {"rec a\"b c\"d", {"[rec] [ab cd]"}},
        {"rec a;rec b", {"[rec] [a]", "[rec] [b]"}},
        {"rec \"a;b\"", {"[rec] [a;b]"}},
        {"rec \"x\";rec y", {"[rec] [x]", "[rec] [y]"}},
        {"rec \"open;rec b", {"[rec] [open;rec b]"}},
        {";; rec a ;; \t; rec b;", {"[rec] [a]", "[rec] [b]"}},
        {"rec a\nrec b", {"[rec] [a]", "[rec] [b]"}},
        {"rec a\r\nrec b", {"[rec] [a]", "[rec] [b]"}},
        {"rec \"a\nb\"", {"[rec] [a\nb]"}},
        {"", {}},
        {" \t ", {}},
        {";", {}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(run(c.line), c.output) << "line: " << c.line;
    }
}

TEST_F(ConsoleParsing, UnknownNameGetsOneLine) {
    EXPECT_EQ(run("foo bar"), Lines{"Unknown command: foo"});
    EXPECT_EQ(run("rec a; nope; rec b"), (Lines{"[rec] [a]", "Unknown command: nope", "[rec] [b]"}));
}

TEST_F(ConsoleParsing, ExecuteCommandRunsThroughTheSameConsole) {
    EXPECT_EQ(run("rec_exec \"rec a;rec b\""), (Lines{"[rec] [a]", "[rec] [b]"}));

    EXPECT_EQ(run("rec_exec \"cl_itemmod_code x;y\""), (Lines{"Item Mod code set: x", "Unknown command: y"}));
    EXPECT_EQ(host.gameCommands(), Lines{"cl_itemmod_code x"});
}

TEST_F(ConsoleParsing, LogPassesBytesThroughAsOneLine) {
    EXPECT_EQ(run("rec_log_bytes"), Lines{kRecorderLogBytes});
}

TEST_F(ConsoleParsing, PluginExceptionBecomesOneLine) {
    EXPECT_EQ(run("rec_throw; rec after"),
              (Lines{std::string("rec_throw failed: ") + kRecorderRefusal, "[rec] [after]"}));
}

struct VariableCase {
    const char* line;
    Lines output;
    const char* valueAfter;
};

class ConsoleVariables : public RecorderSession {};

// rec_number starts at 0.5, bounded to 0..1; rec_text starts at "start", unbounded.
TEST_F(ConsoleVariables, ReadSetClampAndNotify) {
    const VariableCase cases[] = {
        {"rec_number", {"rec_number = 0.5"}, "0.5"},
        {"rec_number 0.75", {"rec_number changed from 0.5 to 0.75"}, "0.75"},
        {"rec_number 7", {"rec_number changed from 0.5 to 1"}, "1"},
        {"rec_number -3", {"rec_number changed from 0.5 to 0"}, "0"},
        {"rec_number 0.5", {}, "0.5"},
        {"rec_number abc", {"Invalid value for rec_number: abc (a number is expected)"}, "0.5"},
        {"rec_set 1", {"rec_number changed from 0.5 to 1"}, "1"},
        {"rec_set 9", {"rec_number changed from 0.5 to 1"}, "1"},
    };
    for (const VariableCase& c : cases) {
        run("rec_number 0.5");
        EXPECT_EQ(run(c.line), c.output) << "line: " << c.line;
        EXPECT_EQ(run("rec_number"), Lines{std::string("rec_number = ") + c.valueAfter}) << "line: " << c.line;
    }
}

// A saved setting is the variable's value from its registration on, stored by the
// variable's own rules, and no change callback hears of it.
TEST(SavedSettings, RestoredAtRegistrationWithoutANotification) {
    struct SavedCase {
        const char* name;
        const char* saved;
        Lines loadLines; // what loading printed beyond the recorder's usual lines
        Lines readBack;
    };
    const SavedCase cases[] = {
        {"rec_number", "0.25", {}, {"rec_number = 0.25"}},
        {"rec_number", "7", {}, {"rec_number = 1"}},
        {"rec_number", "-3", {}, {"rec_number = 0"}},
        {"rec_number", "0.5", {}, {"rec_number = 0.5"}},
        {"rec_number",
         "abc",
         {"Saved value of rec_number not restored: abc (a number is expected)"},
         {"rec_number = 0.5"}},
        {"rec_text", "a=b; \"c\"", {}, {"rec_text = a=b; \"c\""}},
        {"rec_text", "", {}, {"rec_text = "}},
        {"rec_unregistered", "1", {}, {"Unknown command: rec_unregistered"}},
    };
    for (const SavedCase& c : cases) {
        TempFolder freshFolder;
        sandbox::PluginHost freshHost(freshFolder.path());
        freshHost.setSavedValue(c.name, c.saved);
        ASSERT_TRUE(freshHost.loadPlugin(FIXTURE_RECORDER_PATH));
        Lines loaded = {"onLoad"};
        loaded.insert(loaded.end(), c.loadLines.begin(), c.loadLines.end());
        loaded.push_back("Cannot register command cl_itemmod_code: the name is taken");
        EXPECT_EQ(freshHost.consoleOutput(), loaded) << c.name << "=" << c.saved;
        freshHost.clearConsoleOutput();
        freshHost.execute(c.name);
        EXPECT_EQ(freshHost.consoleOutput(), c.readBack) << c.name << "=" << c.saved;
    }
}

// The saved value is what every later registration starts from: a variable that
// already exists keeps its value, and one set at the console starts from the saved
// value again once it is registered anew.
TEST_F(ConsoleVariables, SavedValueAppliesAtEachLaterRegistration) {
    host.setSavedValue("rec_number", "0.25");
    EXPECT_EQ(run("rec_number"), Lines{"rec_number = 0.5"});

    host.unloadPlugin();
    ASSERT_TRUE(host.loadPlugin(FIXTURE_RECORDER_PATH));
    EXPECT_EQ(run("rec_number"), Lines{"rec_number = 0.25"});
    EXPECT_EQ(run("rec_number 0.75"), Lines{"rec_number changed from 0.25 to 0.75"});

    host.setSavedValue("rec_number", "0.125");
    host.unloadPlugin();
    ASSERT_TRUE(host.loadPlugin(FIXTURE_RECORDER_PATH));
    EXPECT_EQ(run("rec_number"), Lines{"rec_number = 0.125"});
}

// A change on cue lands right after the read it waits for, before that read
// returns, and its change callback runs there, on the reading thread. Only a
// plug-in's reads of that variable count; a value typed at the console is no read.
TEST_F(ConsoleVariables, AChangeOnCueLandsInsideTheReadItWaitsFor) {
    host.setValueAfterRead("rec_number", 2, "0");
    EXPECT_EQ(host.readCuesWaiting(), 1u);
    EXPECT_EQ(run("rec_read rec_number; rec_number; rec_read rec_text; rec_read rec_number; rec_read rec_number"),
              (Lines{"rec_number: [0.5]", "rec_number = 0.5", "rec_text: [start]", "rec_number changed from 0.5 to 0",
                     "rec_number: [0.5]", "rec_number: [0]"}));
    EXPECT_EQ(host.readCuesWaiting(), 0u);

    // Each cue counts on its own: the second lands inside the first one's change
    // callback, at that callback's read, and its own callback runs inside it.
    host.setValueAfterRead("rec_number", 1, "1");
    host.setValueAfterRead("rec_number", 2, "0.25");
    EXPECT_EQ(run("rec_read rec_number"),
              (Lines{"rec_number changed from 1 to 0.25", "rec_number changed from 0 to 1", "rec_number: [0]"}));
    EXPECT_EQ(run("rec_number"), Lines{"rec_number = 0.25"});
}

// Reads are counted by name, so a cue given before a variable exists lands in the
// reads of its registration.
TEST_F(ConsoleVariables, AChangeOnCueLandsInTheReadsOfARegistration) {
    host.setValueAfterRead("rec_new", 1, "landed");
    EXPECT_EQ(run("rec_register rec_new"), Lines{"rec_new: [registered]"});
    EXPECT_EQ(run("rec_new"), Lines{"rec_new = landed"});
    EXPECT_EQ(host.readCuesWaiting(), 0u);
}

TEST_F(ConsoleVariables, UnboundedVariableKeepsAnyText) {
    EXPECT_EQ(run("rec_text \"two words\""), Lines{});
    EXPECT_EQ(run("rec_text"), Lines{"rec_text = two words"});
}

TEST_F(ConsoleVariables, HelpListsCommandsAndVariables) {
    const Lines help = run("help");
    const auto has = [&help](const std::string& line) {
        return std::find(help.begin(), help.end(), line) != help.end();
    };
    EXPECT_TRUE(has("rec - Recorder command rec"));
    EXPECT_TRUE(has("rec_number = 0.5 - A number from 0 to 1"));
    EXPECT_TRUE(has("plugin - Load or unload the plug-in: plugin load PATH | plugin unload"));
}

struct GameCase {
    const char* line;
    Lines received;
    sandbox::ItemModState state;
};

TEST(GameSide, RecordsWhatTheGameReceived) {
    const GameCase cases[] = {
        {"cl_itemmod_code abc", {"cl_itemmod_code abc"}, {"abc", false}},
        {"  cl_itemmod_code   a  b  ", {"cl_itemmod_code   a  b  "}, {"a  b  ", false}},
        {"cl_itemmod_code \"a b\"", {"cl_itemmod_code \"a b\""}, {"\"a b\"", false}},
        {"cl_itemmod_code", {"cl_itemmod_code"}, {"", false}},
        {"cl_itemmod_code q;cl_itemmod_enabled 1", {"cl_itemmod_code q", "cl_itemmod_enabled 1"}, {"q", true}},
        {"cl_itemmod_enabled 1; cl_itemmod_enabled 0", {"cl_itemmod_enabled 1", "cl_itemmod_enabled 0"}, {"", false}},
        {"cl_itemmod_enabled 2", {"cl_itemmod_enabled 2"}, {"", false}},
        {"cl_itemmod_enabled 1 1", {"cl_itemmod_enabled 1 1"}, {"", false}},
        {"cl_itemmod_code a; cl_itemmod_code", {"cl_itemmod_code a", "cl_itemmod_code"}, {"a", false}},
        {"cl_itemmod_enabled 1; cl_itemmod_enabled", {"cl_itemmod_enabled 1", "cl_itemmod_enabled"}, {"", true}},
    };
    for (const GameCase& c : cases) {
        TempFolder freshFolder;
        sandbox::PluginHost freshHost(freshFolder.path());
        freshHost.execute(c.line);
        EXPECT_EQ(freshHost.gameCommands(), c.received) << "line: " << c.line;
        EXPECT_EQ(freshHost.itemMod().code, c.state.code) << "line: " << c.line;
        EXPECT_EQ(freshHost.itemMod().enabled, c.state.enabled) << "line: " << c.line;
    }
}

class GameCommands : public RecorderSession {};

TEST_F(GameCommands, PrintOneLineEach) {
    EXPECT_EQ(run("cl_itemmod_code abc"), Lines{"Item Mod code set: abc"});
    EXPECT_EQ(run("cl_itemmod_enabled 1"), Lines{"Item Mod enabled"});
    EXPECT_EQ(run("cl_itemmod_enabled 0"), Lines{"Item Mod disabled"});
    EXPECT_EQ(run("cl_itemmod_enabled"), Lines{"Usage: cl_itemmod_enabled 0|1"});
    EXPECT_EQ(run("cl_itemmod_code"), Lines{"Usage: cl_itemmod_code CODE"});
}

TEST_F(GameCommands, PluginCannotTakeOverAGameCommand) {
    EXPECT_EQ(run("cl_itemmod_code x"), Lines{"Item Mod code set: x"});
    EXPECT_EQ(host.itemMod().code, "x");
}

TEST_F(GameCommands, ClearingTheRecordStartsAfresh) {
    run("cl_itemmod_enabled 1");
    host.clearGameCommands();
    run("cl_itemmod_code z");
    EXPECT_EQ(host.gameCommands(), Lines{"cl_itemmod_code z"});
}

// Item Mod's code and switch are console variables, as in the game's loader: a
// plug-in reads what a console line last set, and IsNull tells them from a name
// no one registered.
struct ReadCase {
    const char* lines; // run before the plug-in reads
    const char* name;
    const char* read; // what the recorder logs: the handle, null or not, and its text
};

// Each case in a fresh host, with the recorder loaded there (one load per process
// at a time, so not in a RecorderSession).
TEST(ItemModReads, APluginReadsWhatTheConsoleSet) {
    const ReadCase cases[] = {
        {"", "cl_itemmod_code", "cl_itemmod_code: []"},
        {"", "cl_itemmod_enabled", "cl_itemmod_enabled: [0]"},
        {"cl_itemmod_code abc", "cl_itemmod_code", "cl_itemmod_code: [abc]"},
        {"  cl_itemmod_code   a  b  ", "cl_itemmod_code", "cl_itemmod_code: [a  b  ]"},
        {"cl_itemmod_code \"a b\"", "cl_itemmod_code", "cl_itemmod_code: [\"a b\"]"},
        {"cl_itemmod_code x; cl_itemmod_code y", "cl_itemmod_code", "cl_itemmod_code: [y]"},
        {"cl_itemmod_code x; cl_itemmod_code", "cl_itemmod_code", "cl_itemmod_code: [x]"},
        {"rec_exec \"cl_itemmod_code x;y\"", "cl_itemmod_code", "cl_itemmod_code: [x]"},
        {"cl_itemmod_enabled 1", "cl_itemmod_enabled", "cl_itemmod_enabled: [1]"},
        {"cl_itemmod_enabled 1; cl_itemmod_enabled 0", "cl_itemmod_enabled", "cl_itemmod_enabled: [0]"},
        {"cl_itemmod_enabled 1; cl_itemmod_enabled 2", "cl_itemmod_enabled", "cl_itemmod_enabled: [1]"},
        {"cl_itemmod_enabled 1; cl_itemmod_enabled", "cl_itemmod_enabled", "cl_itemmod_enabled: [1]"},
        {"", "rec_text", "rec_text: [start]"},
        {"", "cl_itemmod_cod", "cl_itemmod_cod: null []"},
        {"", "no_such_variable", "no_such_variable: null []"},
        {"", "rec", "rec: null []"},
        {"", "garage_equip", "garage_equip: null []"},
    };
    for (const ReadCase& c : cases) {
        SandboxSession fresh(FIXTURE_RECORDER_PATH);
        fresh.load();
        fresh.run({c.lines});
        EXPECT_EQ(fresh.run({std::string("rec_read ") + c.name}), Lines{c.read}) << "lines: " << c.lines;
    }
}

// What Item Mod wears is what its variables hold, however they were set: a
// plug-in's setValue changes it (a switch is held to 0..1), though only console
// lines are in the game's record.
TEST(ItemModReads, APluginsSetValueIsWhatItemModWears) {
    const struct {
        const char* line;
        sandbox::ItemModState state;
        const char* read; // the switch as a plug-in reads it after
    } cases[] = {
        {"rec_assign cl_itemmod_code 42", {"42", false}, "cl_itemmod_enabled: [0]"},
        {"rec_assign cl_itemmod_enabled 1", {"", true}, "cl_itemmod_enabled: [1]"},
        {"rec_assign cl_itemmod_enabled 7", {"", true}, "cl_itemmod_enabled: [1]"},
        {"rec_assign cl_itemmod_enabled 1; rec_assign cl_itemmod_enabled -7", {"", false}, "cl_itemmod_enabled: [0]"},
    };
    for (const auto& c : cases) {
        SandboxSession fresh(FIXTURE_RECORDER_PATH);
        fresh.load();
        fresh.run({c.line});
        EXPECT_EQ(fresh.host.itemMod().code, c.state.code) << c.line;
        EXPECT_EQ(fresh.host.itemMod().enabled, c.state.enabled) << c.line;
        EXPECT_EQ(fresh.host.gameCommands(), Lines{}) << c.line;
        EXPECT_EQ(fresh.run({"rec_read cl_itemmod_enabled"}), Lines{c.read}) << c.line;
    }
}

class ItemModVariables : public RecorderSession {};

// The game's variables are the game's: a plug-in gets no handle to one by
// registering it, and what it tried leaves the value as it was. Its own variable
// registered again is the one it has.
TEST_F(ItemModVariables, APluginCannotRegisterTheGamesVariables) {
    run("cl_itemmod_code abc");
    const struct {
        const char* name;
        Lines output;
    } cases[] = {
        {"cl_itemmod_code",
         {"Cannot register console variable cl_itemmod_code: the name is taken", "cl_itemmod_code: null []"}},
        {"cl_itemmod_enabled",
         {"Cannot register console variable cl_itemmod_enabled: the name is taken", "cl_itemmod_enabled: null []"}},
        {"garage_equip", {"Cannot register console variable garage_equip: the name is taken", "garage_equip: null []"}},
        {"rec_text", {"rec_text: [start]"}},
        {"rec_new", {"rec_new: [registered]"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(std::string("rec_register ") + c.name), c.output) << c.name;
    }
    EXPECT_EQ(run("rec_read cl_itemmod_code; rec_read cl_itemmod_enabled"),
              (Lines{"cl_itemmod_code: [abc]", "cl_itemmod_enabled: [0]"}));
    EXPECT_EQ(host.itemMod().code, "abc");
}

// Set at the console, each variable tells its change callbacks first, then prints
// the game's line; a line that sets the value it has changes nothing, and a line
// the game refuses sets nothing. Each row follows the one before it.
TEST_F(ItemModVariables, ChangeCallbacksHearConsoleLines) {
    run("rec_watch cl_itemmod_code; rec_watch cl_itemmod_enabled");
    const LineCase steps[] = {
        {"cl_itemmod_code abc", {"cl_itemmod_code changed from [] to [abc]", "Item Mod code set: abc"}},
        {"cl_itemmod_code abc", {"Item Mod code set: abc"}},
        {"cl_itemmod_code  a b ", {"cl_itemmod_code changed from [abc] to [a b ]", "Item Mod code set: a b "}},
        {"cl_itemmod_code", {"Usage: cl_itemmod_code CODE"}},
        {"cl_itemmod_enabled 1", {"cl_itemmod_enabled changed from [0] to [1]", "Item Mod enabled"}},
        {"cl_itemmod_enabled 2", {"Usage: cl_itemmod_enabled 0|1"}},
        {"cl_itemmod_enabled 0 0", {"Usage: cl_itemmod_enabled 0|1"}},
        {"cl_itemmod_enabled 0", {"cl_itemmod_enabled changed from [1] to [0]", "Item Mod disabled"}},
    };
    for (const LineCase& c : steps) {
        EXPECT_EQ(run(c.line), c.output) << "line: " << c.line;
    }
}

// Where the sandbox shows variables, the game's two are among them with their values.
TEST_F(ItemModVariables, HelpListsThemAsVariables) {
    run("  cl_itemmod_code   a  b  ; cl_itemmod_enabled 1");
    const Lines help = run("help");
    const auto has = [&help](const std::string& line) {
        return std::find(help.begin(), help.end(), line) != help.end();
    };
    EXPECT_TRUE(has("cl_itemmod_code = a  b   - Set the Item Mod code: cl_itemmod_code CODE"));
    EXPECT_TRUE(has("cl_itemmod_enabled = 1 - Switch Item Mod on or off: cl_itemmod_enabled 0|1"));
    EXPECT_FALSE(has("cl_itemmod_code - Set the Item Mod code: cl_itemmod_code CODE"));
    const Lines names = host.consoleNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "cl_itemmod_code"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "cl_itemmod_enabled"), names.end());
}

} // namespace
