// Loading and unloading plug-in libraries, the host's `plugin` command, the
// garage's equip-preset event, the data folder, and what unloading takes away.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "sandbox/pluginsdk/Engine.h"
#include "tests/sandbox/RecorderSession.h"

namespace {

// Held as std::string because the tests join it to literals with +, which two character arrays
// would not allow.
const std::string kRecorderPath = FIXTURE_RECORDER_PATH;
// Serves both as the name hooks are registered under and as the caller text the recorder prints
// back, so the two uses must stay the same string.
const std::string kEquipEvent = "Function TAGame.GFxData_LoadoutSets_TA.EquipPreset";
// The refused command is reported but does not fail the load: loadPlugin still returns true with
// this output.
const Lines kRecorderLoadOutput = {"onLoad", "Cannot register command cl_itemmod_code: the name is taken"};

// Whether registerNotifier takes a notifier of this type without ambiguity.
template <typename Notifier, typename = void>
struct RegistersAsNotifier : std::false_type {};
// std::void_t turns into void only if the registerNotifier call compiles, and then this
// specialization wins. An ambiguous call makes the substitution fail quietly, which leaves the
// false primary template. declval supplies the arguments without constructing anything, as the
// call is never run.
template <typename Notifier>
struct RegistersAsNotifier<Notifier, std::void_t<decltype(std::declval<CVarManagerWrapper&>().registerNotifier(
                                         std::string(), std::declval<Notifier>(), std::string(), 0))>>
    : std::true_type {};

bool startsWith(const std::string& text, const std::string& prefix) {
    // compare clips the range to the end of text, so a text shorter than the prefix compares
    // unequal and needs no length check.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// One host goes through the whole table, so a refusal must also leave it fit to try the next
// library.
TEST(PluginLoading, RefusesWhatIsNotAUsablePlugin) {
    TempFolder folder;
    sandbox::PluginHost host(folder.path() / "data");
    const std::filesystem::path notALibrary = folder.path() / "text.so";
    // The file exists and is no folder, so it passes the two path checks and fails only when the
    // system tries to load it.
    writeFileBytes(notALibrary, "not a library\n");

    struct RefusalCase {
        std::filesystem::path library;
        std::string reason; // empty: the operating system's own words
    };
    // The cases get further into loading one by one: no path, a folder, a file the system rejects,
    // a library without the descriptor, and a descriptor with the wrong version.
    const RefusalCase cases[] = {
        {folder.path() / "missing.so", "no such file"},
        {folder.path(), "not a file"},
        {notALibrary, ""},
        {SANDBOX_PLUGINSDK_PATH, "it exports no plug-in descriptor `exports`"},
        {FIXTURE_VERSION94_PATH, "its interface version is 94, this host needs 95"},
    };
    for (const RefusalCase& c : cases) {
        // Console output accumulates, and the check below expects exactly one line for this case
        // alone.
        host.clearConsoleOutput();
        EXPECT_FALSE(host.loadPlugin(c.library)) << c.library;
        EXPECT_FALSE(host.pluginLoaded());
        EXPECT_EQ(host.descriptor(), nullptr);
        // ASSERT rather than EXPECT, since the code below reads element 0.
        ASSERT_EQ(host.consoleOutput().size(), 1u) << c.library;
        const std::string expected = "Cannot load plug-in " + c.library.u8string() + ": " + c.reason;
        // With no reason given, expected ends in ": ", so only the lead is compared and the
        // system's wording is free to differ between platforms.
        if (c.reason.empty()) {
            EXPECT_TRUE(startsWith(host.consoleOutput()[0], expected)) << host.consoleOutput()[0];
        } else {
            EXPECT_EQ(host.consoleOutput()[0], expected);
        }
    }
}

TEST(PluginLoading, FindsTheSettingsPageOnlyWhereThereIsOne) {
    TempFolder folder;
    sandbox::PluginHost host(folder.path());

    ASSERT_TRUE(host.loadPlugin(FIXTURE_MINIMAL_PATH));
    EXPECT_EQ(host.consoleOutput(), Lines{"minimal loaded"});
    EXPECT_EQ(host.settingsWindow(), nullptr);
    // The host takes one plug-in at a time, so the recorder could not be loaded without this.
    host.unloadPlugin();

    host.clearConsoleOutput();
    ASSERT_TRUE(host.loadPlugin(kRecorderPath));
    EXPECT_EQ(host.consoleOutput(), kRecorderLoadOutput);
    // Stops the test before the null pointer would be dereferenced on the next line; the
    // descriptor is guarded the same way.
    ASSERT_NE(host.settingsWindow(), nullptr);
    EXPECT_EQ(host.settingsWindow()->panelName(), "Recorder");
    ASSERT_NE(host.descriptor(), nullptr);
    EXPECT_STREQ(host.descriptor()->typeName, "fixture_recorder");
}

// The empty subclass only gives these tests a suite name of their own. They rely on the session
// starting with the recorder loaded and its load output already cleared, since several compare the
// whole console output.
class LoadedRecorder : public RecorderSession {};

TEST_F(LoadedRecorder, SecondLoadIsRefusedAndTheFirstStays) {
    EXPECT_FALSE(host.loadPlugin(FIXTURE_MINIMAL_PATH));
    EXPECT_EQ(host.consoleOutput(), Lines{"Cannot load plug-in " + std::string(FIXTURE_MINIMAL_PATH) + ": " +
                                          kRecorderPath + " is loaded; unload it first"});
    // run hands back only what this command printed, so the refusal above is not in the result.
    EXPECT_EQ(run("rec a"), Lines{"[rec] [a]"});
}

TEST_F(LoadedRecorder, UnloadDropsEverythingThePluginRegistered) {
    host.unloadPlugin();
    // The order matters: the plug-in gets its onUnload call while its object still exists, and the
    // object is destroyed after it.
    EXPECT_EQ(host.consoleOutput(), (Lines{"onUnload", "destroyed"}));
    EXPECT_FALSE(host.pluginLoaded());
    EXPECT_EQ(host.settingsWindow(), nullptr);
    EXPECT_EQ(host.descriptor(), nullptr);

    // Variables and commands share one lookup, so a dropped variable is reported as an unknown
    // command too.
    EXPECT_EQ(run("rec a"), Lines{"Unknown command: rec"});
    EXPECT_EQ(run("rec_number"), Lines{"Unknown command: rec_number"});
    // Removes the two lines about unknown names, so that the empty comparison covers just the
    // events fired next.
    host.clearConsoleOutput();
    host.equipPreset(1);
    host.equipPresetWithoutParameters();
    EXPECT_EQ(host.consoleOutput(), Lines{});

    // A fresh load registers afresh: the variable starts from its default again.
    run("rec_number 1");
    ASSERT_TRUE(host.loadPlugin(kRecorderPath));
    // The answer is 0.5 and not 1: a value typed while no plug-in is loaded is not kept for a
    // later registration.
    EXPECT_EQ(run("rec_number"), Lines{"rec_number = 0.5"});
}

TEST_F(LoadedRecorder, PluginCommandLoadsAndUnloads) {
    // The command adds a closing line of its own; host.unloadPlugin() called directly prints only
    // the plug-in's two lines.
    EXPECT_EQ(run("plugin unload"), (Lines{"onUnload", "destroyed", "Plug-in unloaded: " + kRecorderPath}));
    EXPECT_EQ(run("plugin unload"), Lines{"No plug-in is loaded"});
    Lines loaded = kRecorderLoadOutput;
    loaded.push_back("Plug-in loaded: " + kRecorderPath);
    // The quotes keep a path with spaces in one argument.
    EXPECT_EQ(run("plugin load \"" + kRecorderPath + "\""), loaded);
    EXPECT_TRUE(host.pluginLoaded());

    const Lines usage{"Usage: plugin load PATH | plugin unload"};
    EXPECT_EQ(run("plugin"), usage);
    EXPECT_EQ(run("plugin load"), usage);
    EXPECT_EQ(run("plugin reload"), usage);
}

TEST_F(LoadedRecorder, NoLoadOrUnloadFromInsideAPluginCall) {
    // rec_exec runs its argument as a console line from inside the recorder's own command.
    // Unloading at that point would remove the code that the call still has to return to.
    EXPECT_EQ(run("rec_exec \"plugin unload\""),
              Lines{"plugin unload is not allowed while a plug-in's call is running"});
    // The answer is about the running call and not about a missing file, so the refusal comes
    // before the path is looked at.
    EXPECT_EQ(run("rec_exec \"plugin load x\""), Lines{"plugin load is not allowed while a plug-in's call is running"});
    EXPECT_TRUE(host.pluginLoaded());
    EXPECT_EQ(run("rec a"), Lines{"[rec] [a]"});
}

TEST_F(LoadedRecorder, PluginKeepsNoHandleBeyondACall) {
    // Taken after the load, so handles the recorder holds from loading are part of the baseline
    // and only growth during calls shows.
    const std::size_t baseline = host.liveWrapperCount();
    run("rec_number 0.25; rec_set 1; garage_equip 3; garage_equip_null; rec_text x");
    EXPECT_EQ(host.liveWrapperCount(), baseline);

    // The count does see a handle the plug-in holds on to.
    run("rec_keep");
    EXPECT_EQ(host.liveWrapperCount(), baseline + 1);
    run("rec_release");
    EXPECT_EQ(host.liveWrapperCount(), baseline);
}

TEST(PluginLifetime, WrapperCountReturnsToItsBaselineAfterUnload) {
    TempFolder folder;
    sandbox::PluginHost host(folder.path());
    // Taken before the load, unlike the baseline above. The handle from rec_keep is not released
    // by any command here, so unloading has to bring the count back.
    const std::size_t baseline = host.liveWrapperCount();
    ASSERT_TRUE(host.loadPlugin(kRecorderPath));
    host.execute("rec_keep; rec_number 1; garage_equip 0");
    host.unloadPlugin();
    EXPECT_EQ(host.liveWrapperCount(), baseline);
}

class Garage : public RecorderSession {};

TEST_F(Garage, FiresTheEquipEventWithTheIndexLittleEndian) {
    // 258 is 0x00000102, so its lowest byte 02 comes first and a swapped order would show. -2 is
    // fffffffe in two's complement, giving fe ff ff ff. The two largest magnitudes pin the ends of
    // the 32-bit range.
    const std::pair<const char*, std::string> cases[] = {
        {"garage_equip 258", "equip 258 bytes 02 01 00 00 caller " + kEquipEvent},
        {"garage_equip 0", "equip 0 bytes 00 00 00 00 caller " + kEquipEvent},
        {"garage_equip -2", "equip -2 bytes fe ff ff ff caller " + kEquipEvent},
        {"garage_equip 2147483647", "equip 2147483647 bytes ff ff ff 7f caller " + kEquipEvent},
        {"garage_equip -2147483648", "equip -2147483648 bytes 00 00 00 80 caller " + kEquipEvent},
        {"garage_equip_null", "equip null"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.first), Lines{c.second}) << c.first;
    }

    host.clearConsoleOutput();
    // The direct calls must reach the hook just as the console commands do, with the same bytes
    // and the same null parameters.
    host.equipPreset(5);
    host.equipPresetWithoutParameters();
    EXPECT_EQ(host.consoleOutput(), (Lines{"equip 5 bytes 05 00 00 00 caller " + kEquipEvent, "equip null"}));
}

TEST_F(Garage, BadIndexGetsOneLineAndFiresNothing) {
    const Lines usage{"Usage: garage_equip N (the preset's 0-based index, a 32-bit signed integer)"};
    // 2147483648 is one above the largest 32-bit signed value. Since the usage line must be the
    // only output, an event fired by mistake would show as an extra equip line from the recorder.
    for (const char* line : {"garage_equip", "garage_equip x", "garage_equip 1 2", "garage_equip 2147483648",
                             "garage_equip 3x", "garage_equip \"\""}) {
        EXPECT_EQ(run(line), usage) << line;
    }
}

TEST(HostDataFolder, IsCreatedAndHandedToThePlugin) {
    TempFolder folder;
    // Two missing levels, so the host has to create the parent as well as the folder itself.
    const std::filesystem::path data = folder.path() / "a" / "b";
    sandbox::PluginHost host(data);
    EXPECT_TRUE(std::filesystem::is_directory(data));
    EXPECT_EQ(host.dataFolder(), data);
    ASSERT_TRUE(host.loadPlugin(kRecorderPath));
    host.clearConsoleOutput();
    host.execute("rec_folder");
    EXPECT_EQ(host.consoleOutput(), Lines{data.u8string()});
}

TEST(HostDataFolder, FolderThatCannotBeMadeGetsOneLine) {
    TempFolder folder;
    // A regular file stands where a parent folder is needed, so creating the folder must fail. The
    // constructor reports that on the console and does not throw.
    writeFileBytes(folder.path() / "file", "x");
    sandbox::PluginHost host(folder.path() / "file" / "data");
    ASSERT_EQ(host.consoleOutput().size(), 1u);
    EXPECT_TRUE(startsWith(host.consoleOutput()[0], "Cannot create the data folder ")) << host.consoleOutput()[0];
}

// Registrations belong to their owner: dropping one owner's leaves the others'.
TEST(EngineRegistrations, DroppingOneOwnerLeavesTheOthers) {
    TempFolder folder;
    // The engine is used directly, without a plug-in; two owner ids stand in for two plug-ins,
    // each with its own console and game handle.
    sandbox::Engine engine(folder.path());
    const sandbox::OwnerId first = engine.newOwner();
    const sandbox::OwnerId second = engine.newOwner();
    const auto firstConsole = engine.makeConsoleHandle(first);
    const auto secondConsole = engine.makeConsoleHandle(second);
    const auto firstGame = engine.makeGameHandle(first);
    const auto secondGame = engine.makeGameHandle(second);
    Lines calls;

    CVarWrapper shared = firstConsole->registerCvar("shared", "0");
    shared.addOnValueChanged([&calls](std::string, CVarWrapper) { calls.push_back("first changed"); });
    // The listener belongs to the owner whose handle fetched the variable, not to the variable's
    // owner. That is why dropping the second owner later removes it while the variable stays.
    secondConsole->getCvar("shared").addOnValueChanged(
        [&calls](std::string, CVarWrapper) { calls.push_back("second changed"); });
    secondConsole->registerNotifier(
        "second_command", [&calls](std::vector<std::string>) { calls.push_back("second command"); }, "", 0);
    const auto hookFor = [&calls](const std::string& who) {
        // who is captured by value because the parameter is gone once hookFor returns; calls
        // outlives the handlers' use here and is captured by reference.
        return [&calls, who](ActorWrapper, void*, std::string) { calls.push_back(who + " hooked"); };
    };
    firstGame->HookEventWithCallerPost<ActorWrapper>(kEquipEvent, hookFor("first"));
    secondGame->HookEventWithCallerPost<ActorWrapper>(kEquipEvent, hookFor("second"));

    engine.console.execute("shared 1; second_command; garage_equip 0");
    // Handlers of one variable or event run in the order they were registered.
    EXPECT_EQ(calls, (Lines{"first changed", "second changed", "second command", "first hooked", "second hooked"}));

    calls.clear();
    engine.dropRegistrations(second);
    // A new value, 2 after 1, so that the variable really changes and its listener has cause to
    // run.
    engine.console.execute("shared 2; second_command; garage_equip 0");
    EXPECT_EQ(calls, (Lines{"first changed", "first hooked"}));
    // An unknown command does not stop the rest of the line: garage_equip still ran after it, and
    // printed nothing itself.
    EXPECT_EQ(engine.console.output().back(), "Unknown command: second_command");

    // A handle that outlives its variable acts as a null handle.
    calls.clear();
    engine.dropRegistrations(first);
    EXPECT_TRUE(shared.IsNull());
    shared.setValue(3);
    EXPECT_EQ(shared.getStringValue(), "");
    engine.console.execute("shared; garage_equip 0");
    EXPECT_EQ(calls, Lines{});
    // Being the last line, it also shows that garage_equip belongs to the engine and is still
    // known; otherwise its own complaint would follow.
    EXPECT_EQ(engine.console.output().back(), "Unknown command: shared");
}

// The loader's console also takes a plain function as a notifier, so a lambda
// without captures converts to both parameter types and is ambiguous there; the
// declarations here refuse it too, so a plug-in that builds here builds there.
TEST(EngineRegistrations, NotifierIsAFunctionObjectOrAPlainFunction) {
    TempFolder folder;
    sandbox::Engine engine(folder.path());
    const auto console = engine.makeConsoleHandle(engine.newOwner());
    // Static so that the lambda below can use it without capturing; a capture would take away its
    // conversion to a function pointer.
    static Lines plainCalls;
    Lines objectCalls;
    const auto withoutCaptures = [](std::vector<std::string> words) { plainCalls.push_back(words.at(0)); };
    const auto withCaptures = [&objectCalls](std::vector<std::string> words) { objectCalls.push_back(words.at(0)); };
    // Checked while compiling, so a change to the overloads breaks the build and not just this
    // test.
    static_assert(!RegistersAsNotifier<decltype(withoutCaptures)>::value);
    static_assert(RegistersAsNotifier<decltype(withCaptures)>::value);
    static_assert(RegistersAsNotifier<void (*)(std::vector<std::string>)>::value);
    static_assert(RegistersAsNotifier<std::function<void(std::vector<std::string>)>>::value);

    // The unary plus converts the lambda to a plain function pointer, which fits one overload
    // exactly. Passing the lambda itself would not compile, as the first assertion states.
    console->registerNotifier("plain", +withoutCaptures, "", 0);
    console->registerNotifier("object", withCaptures, "", 0);
    engine.console.execute("plain; object; plain");
    EXPECT_EQ(plainCalls, (Lines{"plain", "plain"}));
    EXPECT_EQ(objectCalls, Lines{"object"});
}

} // namespace
