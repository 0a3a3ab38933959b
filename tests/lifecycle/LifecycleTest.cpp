// Gorvane's face toward the host, through its real library: the exported
// descriptor byte by byte, getPlugin and deleteMe, the plugin object's lifetime,
// layout and table slots, the order of onLoad's host calls, and that nothing of the
// plug-in is left running once the host has unloaded it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifdef _WIN32
#  include <windows.h>
#else
#  include <dlfcn.h>
#  include <fstream>
#  include <sstream>
#endif

#include "sandbox/pluginsdk/Engine.h"
#include "plugin/Gorvane.h"
#include "tests/support/PluginFields.h"
#include "sandbox/program/PluginLibrary.h"
#include "tests/support/SandboxSession.h"
#include "tests/support/TempFolder.h"

using namespace gorvane;

namespace {

using BakkesMod::Plugin::PluginSettingsWindow;
using sandbox::PluginHolder;
using sandbox::pluginHolderAt;
using Lines = std::vector<std::string>;

std::uint64_t littleEndianAt(const unsigned char* bytes, std::size_t offset, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t byte = 0; byte < width; ++byte) {
        value |= std::uint64_t{bytes[offset + byte]} << (8 * byte);
    }
    return value;
}

std::string textAt(const unsigned char* bytes, std::size_t offset) {
    const auto address = static_cast<std::uintptr_t>(littleEndianAt(bytes, offset, 8));
    return address ? std::string(reinterpret_cast<const char*>(address)) : "<null>";
}

// Whether the process may write at the address: the memory's own protection, as
// the operating system mapped the library.
bool writableMemory(const void* address) {
#ifdef _WIN32
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(address, &region, sizeof region) != sizeof region) {
        return false;
    }
    const DWORD writable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return (region.Protect & writable) != 0;
#else
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::string permissions;
        fields >> std::hex >> begin >> dash >> end >> permissions;
        if (begin <= at && at < end) {
            return permissions.size() > 1 && permissions[1] == 'w';
        }
    }
    return false;
#endif
}

// A console handle the plugin object shares while it lives, so its use count
// shows when the object dies.
struct MarkerHandle {
    sandbox::Engine engine{std::filesystem::path()};
    std::shared_ptr<CVarManagerWrapper> handle = engine.makeConsoleHandle(engine.newOwner());
};

// The library opened as a host opens it, with its two entry points.
class GorvaneLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(library.open(GORVANE_PLUGIN_PATH, error)) << error;
        getPlugin = reinterpret_cast<std::uintptr_t (*)()>(library.symbol("getPlugin"));
        deleteMe = reinterpret_cast<void (*)()>(library.symbol("deleteMe"));
        ASSERT_NE(getPlugin, nullptr);
        ASSERT_NE(deleteMe, nullptr);
    }
    void TearDown() override {
        if (deleteMe) {
            deleteMe();
        }
    }

    PluginHolder& holder() { return pluginHolderAt(getPlugin()); }

    sandbox::PluginLibrary library;
    std::uintptr_t (*getPlugin)() = nullptr;
    void (*deleteMe)() = nullptr;
};

TEST_F(GorvaneLibrary, DescriptorBytes) {
    void* exports = library.symbol("exports");
    ASSERT_NE(exports, nullptr);
    unsigned char bytes[64];
    std::memcpy(bytes, exports, sizeof bytes);

    EXPECT_EQ(littleEndianAt(bytes, 0, 2), 95u);
    EXPECT_EQ(littleEndianAt(bytes, 2, 6), 0u);
    // The source path as the compiler spells it: Microsoft's with Windows' separator.
#ifdef _MSC_VER
    EXPECT_EQ(textAt(bytes, 8), "plugin\\Gorvane.cpp");
#else
    EXPECT_EQ(textAt(bytes, 8), "plugin/Gorvane.cpp");
#endif
    EXPECT_EQ(textAt(bytes, 16), "Gorvane");
    EXPECT_EQ(textAt(bytes, 24), "Gorvane");
    EXPECT_EQ(textAt(bytes, 32), "1.1.1");
    EXPECT_EQ(littleEndianAt(bytes, 40, 4), 1u);
    EXPECT_EQ(littleEndianAt(bytes, 44, 4), 0u);
    EXPECT_EQ(littleEndianAt(bytes, 48, 8), reinterpret_cast<std::uintptr_t>(getPlugin));
    EXPECT_EQ(littleEndianAt(bytes, 56, 8), reinterpret_cast<std::uintptr_t>(deleteMe));
    // Not const: the loader declares it writable.
    EXPECT_TRUE(writableMemory(exports));
    EXPECT_TRUE(writableMemory(static_cast<unsigned char*>(exports) + sizeof bytes - 1));
}

TEST_F(GorvaneLibrary, GetPluginMakesOneObject) {
    const std::uintptr_t first = getPlugin();
    EXPECT_EQ(getPlugin(), first);
    ASSERT_TRUE(pluginHolderAt(first));
    EXPECT_EQ(pluginHolderAt(first).use_count(), 1);
}

TEST_F(GorvaneLibrary, DeleteMeWithoutAnObjectDoesNothing) {
    deleteMe();
    PluginHolder& made = holder();
    ASSERT_TRUE(made);
    deleteMe();
    EXPECT_FALSE(made);
    deleteMe();
    EXPECT_FALSE(made);
}

TEST_F(GorvaneLibrary, PanelNameIsGorvaneEveryTime) {
    auto* window = dynamic_cast<PluginSettingsWindow*>(holder().get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->panelName(), "Gorvane");
    EXPECT_EQ(window->panelName(), "Gorvane");
}

// Sets every field away from its fresh value.
template <typename Base>
void dirty(Base* object) {
    PluginFields plugin = fieldsOf(object);
    plugin.bindings[4] = "code";
    plugin.equippedSlot = 4;
    plugin.editingSlot = 4;
    plugin.newCodeBuffer = "n";
    plugin.editCodeBuffer = "e";
    plugin.bindingFilePath = "preset_bindings.cfg";
    plugin.enabled = false;
    plugin.follow = false;
    setFields(object, plugin);
}

void expectFresh(const PluginFields& plugin) {
    EXPECT_TRUE(plugin.bindings.empty());
    EXPECT_EQ(plugin.equippedSlot, std::nullopt);
    EXPECT_EQ(plugin.editingSlot, std::nullopt);
    EXPECT_EQ(plugin.newCodeBuffer, "");
    EXPECT_EQ(plugin.editCodeBuffer, "");
    EXPECT_EQ(plugin.bindingFilePath, "") << "no load yet";
    EXPECT_TRUE(plugin.enabled);
    EXPECT_TRUE(plugin.follow);
    EXPECT_EQ(plugin.consoleHandle, nullptr);
    EXPECT_EQ(plugin.gameHandle, nullptr);
}

TEST_F(GorvaneLibrary, GetPluginAfterDeleteMeMakesAFreshObject) {
    const MarkerHandle marker;
    const std::uintptr_t address = getPlugin();
    PluginHolder& made = pluginHolderAt(address);
    expectFresh(fieldsOf(made.get()));
    dirty(made.get());
    made->consoleHandle = marker.handle;
    EXPECT_EQ(marker.handle.use_count(), 2);

    deleteMe();
    EXPECT_EQ(marker.handle.use_count(), 1);

    EXPECT_EQ(getPlugin(), address);
    ASSERT_TRUE(made);
    expectFresh(fieldsOf(made.get()));
}

TEST_F(GorvaneLibrary, HostCopyKeepsTheObjectAliveAfterDeleteMe) {
    const MarkerHandle marker;
    PluginHolder& made = holder();
    PluginHolder hostCopy = made;
    hostCopy->consoleHandle = marker.handle;

    deleteMe();
    EXPECT_FALSE(made);
    EXPECT_EQ(hostCopy.use_count(), 1);
    EXPECT_EQ(marker.handle.use_count(), 2);
    auto* window = dynamic_cast<PluginSettingsWindow*>(hostCopy.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->panelName(), "Gorvane");

    hostCopy.reset();
    EXPECT_EQ(marker.handle.use_count(), 1);
}

// The loader does not compile our header: it calls onLoad and onUnload by their slots
// in the object's table, 0 and 1, as plain functions of the object's address. Called
// so, slot 0 loads (the commands answer, the last log line is out) and slot 1
// unloads: it saves the table, so a binding file removed after the load is back.
TEST_F(GorvaneLibrary, TableSlotsZeroAndOneAreOnLoadAndOnUnload) {
    TempFolder data;
    sandbox::Engine engine{data.path()};
    const sandbox::OwnerId owner = engine.newOwner();
    PluginHolder& made = holder();
    made->consoleHandle = engine.makeConsoleHandle(owner);
    made->gameHandle = engine.makeGameHandle(owner);
    using Slot = void (*)(void* object);
    void* object = made.get();
    Slot* const table = *static_cast<Slot**>(object);

    table[0](object);
    EXPECT_EQ(engine.console.output(), (Lines{"Hooking preset change event...", "Gorvane loaded!"}));
    engine.console.execute("gv_bind 3 abc");
    const std::filesystem::path file = data.path() / "preset_bindings.cfg";
    ASSERT_TRUE(std::filesystem::remove(file)) << "gv_bind saved no file";

    table[1](object);
    EXPECT_EQ(readFileBytes(file), "3 abc\r\n");
    engine.dropRegistrations(owner);
    deleteMe();
}

TEST(GorvaneTeardown, ClosingTheLibraryReleasesTheHoldersUse) {
    const MarkerHandle marker;
    sandbox::PluginLibrary library;
    std::string error;
    ASSERT_TRUE(library.open(GORVANE_PLUGIN_PATH, error)) << error;
    const auto getPlugin = reinterpret_cast<std::uintptr_t (*)()>(library.symbol("getPlugin"));
    ASSERT_NE(getPlugin, nullptr);
    pluginHolderAt(getPlugin())->consoleHandle = marker.handle;
    EXPECT_EQ(marker.handle.use_count(), 2);

    library.close();
    EXPECT_EQ(marker.handle.use_count(), 1);
}

// Each test loads the library itself: what loading does is part of what it checks.
class GorvaneInHost : public ::testing::Test, public SandboxSession {
protected:
    Lines run(const std::string& line) { return SandboxSession::run({line}); }
};

// The host finds the settings page by a cast from the plugin base across the
// library boundary, each module holding its own copy of the page's type
// information: the page of the object getPlugin made, right after its
// BakkesModPlugin part (the table, then the two handles: 40 bytes).
TEST_F(GorvaneInHost, FindsThePluginsSettingsPage) {
    ASSERT_TRUE(host.loadPlugin(GORVANE_PLUGIN_PATH));
    const PluginHolder& loaded = pluginHolderAt(host.descriptor()->createEntry());
    PluginSettingsWindow* page = host.settingsWindow();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(page), reinterpret_cast<std::uintptr_t>(loaded.get()) + 40);
    EXPECT_EQ(page->panelName(), "Gorvane");
}

// onLoad's host calls, in order, as the host received them: the data folder for the
// binding file, each of the three variables with its callback and its value read
// once (gv_verbose right after gv_enabled, gv_follow_presets right after it), the
// fourteen commands, gv_bind_current, gv_reload and gv_report, the log line, the hook on the
// equip event, the last log line, and the read of the garage handed to the game
// thread (Execute), which runs after onLoad: in a garage of no presets it stops at
// the count.
// Each switch's value is read twice: registration stores what it read, then reads
// again to see that no change came in between (a change's callback may have stored a
// newer value, which the older reading would undo); it reads on until two agree.
TEST_F(GorvaneInHost, OnLoadCallsTheHostInOrder) {
    ASSERT_TRUE(host.loadPlugin(GORVANE_PLUGIN_PATH));
    settle();
    Lines expected = {"GetDataFolder()",
                      "registerCvar(gv_enabled)",
                      "addOnValueChanged(gv_enabled)",
                      "getBoolValue(gv_enabled)",
                      "getBoolValue(gv_enabled)",
                      "registerCvar(gv_verbose)",
                      "addOnValueChanged(gv_verbose)",
                      "getBoolValue(gv_verbose)",
                      "getBoolValue(gv_verbose)",
                      "registerCvar(gv_follow_presets)",
                      "addOnValueChanged(gv_follow_presets)",
                      "getBoolValue(gv_follow_presets)",
                      "getBoolValue(gv_follow_presets)"};
    for (const char* command : {"gv_bind", "gv_unbind", "gv_list", "gv_apply_1", "gv_apply_2", "gv_apply_3",
                                "gv_apply_4", "gv_apply_5", "gv_apply_6", "gv_apply_7", "gv_apply_8", "gv_apply_9",
                                "gv_apply_10", "gv_apply", "gv_bind_current", "gv_reload", "gv_report"}) {
        expected.push_back(std::string("registerNotifier(") + command + ")");
    }
    expected.insert(expected.end(),
                    {"log(Hooking preset change event...)",
                     "HookEventWithCallerPost(Function TAGame.GFxData_LoadoutSets_TA.EquipPreset)",
                     "log(Gorvane loaded!)", "Execute()", "GetUserLoadoutSave()", "LoadoutSaveWrapper::IsNull()",
                     "LoadoutSaveWrapper::GetPresets()", "ArrayWrapper<LoadoutSetWrapper>::IsNull()",
                     "ArrayWrapper<LoadoutSetWrapper>::Count()"});
    Lines calls;
    for (const sandbox::HostCall& call : host.hostCalls()) {
        calls.push_back(call.name + "(" + call.argument + ")");
    }
    EXPECT_EQ(calls, expected);
}

TEST_F(GorvaneInHost, NothingOfThePluginRunsAfterUnload) {
    ASSERT_TRUE(host.loadPlugin(GORVANE_PLUGIN_PATH));
    run("gv_bind 3 abc");
    run("plugin unload");
    EXPECT_FALSE(host.pluginLoaded());

    host.clearGameCommands();
    for (const char* name : {"gv_list", "gv_bind", "gv_unbind", "gv_apply", "gv_apply_3", "gv_enabled"}) {
        EXPECT_EQ(run(std::string(name) + " 3"), Lines{std::string("Unknown command: ") + name});
    }
    EXPECT_EQ(run("garage_equip 3"), Lines{});
    EXPECT_EQ(run("garage_equip_null"), Lines{});
    EXPECT_EQ(host.gameCommands(), Lines{});
}

#ifndef _WIN32
// Unloading must really take the library out of the process, so that loading it
// again starts from a fresh module; a GNU unique symbol would pin it silently.
TEST_F(GorvaneInHost, UnloadTakesTheLibraryOutOfTheProcess) {
    ASSERT_TRUE(host.loadPlugin(GORVANE_PLUGIN_PATH));
    host.unloadPlugin();
    void* stillLoaded = dlopen(GORVANE_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(stillLoaded, nullptr);
    if (stillLoaded) {
        dlclose(stillLoaded);
    }
}
#endif

TEST_F(GorvaneInHost, KeepsNoHostHandleBeyondACall) {
    const std::size_t baseline = host.liveWrapperCount();
    ASSERT_TRUE(host.loadPlugin(GORVANE_PLUGIN_PATH));
    settle(); // the read of the garage the load handed over has run
    EXPECT_EQ(host.liveWrapperCount(), baseline);

    run("gv_bind 3 abc; garage_equip 3; gv_enabled 0; garage_equip 3; gv_enabled 1; garage_equip_null");
    run("gv_apply 3; gv_apply_3; gv_list; gv_unbind 3");
    EXPECT_EQ(host.gameCommands(), (Lines{"cl_itemmod_code abc", "cl_itemmod_enabled 1", "cl_itemmod_code abc",
                                          "cl_itemmod_enabled 1", "cl_itemmod_code abc", "cl_itemmod_enabled 1"}));
    EXPECT_EQ(host.liveWrapperCount(), baseline);

    host.unloadPlugin();
    EXPECT_EQ(host.liveWrapperCount(), baseline);
}

// The host calls made after the last Execute, by name.
Lines callsAfterLastExecute(const std::vector<sandbox::HostCall>& calls) {
    Lines after;
    for (const sandbox::HostCall& call : calls) {
        if (call.name == "Execute") {
            after.clear();
        } else {
            after.push_back(call.name);
        }
    }
    return after;
}

// A bind hands a read of the garage to the game thread; the plug-in is unloaded
// before the read runs, inside the same game-thread task, so the read is pending at
// the unload whatever the timing. The unload drops it (the sandbox's default), or,
// held as a loader that keeps it would, it runs after deleteMe, finds the plug-in
// gone and makes no host call. Either way nothing reaches the garage after the bind.
TEST_F(GorvaneInHost, AReadPendingAtUnloadNeverReachesTheHost) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "held and run after deleteMe" : "dropped");
        host.keepPostedWorkAfterUnload(keep);
        std::filesystem::remove(bindingFile());
        ASSERT_TRUE(host.loadPlugin(GORVANE_PLUGIN_PATH));
        settle();
        host.clearHostCalls();
        host.postToGameThread([this] {
            host.execute("gv_bind 3 abc");
            host.unloadPlugin();
        });
        settle();
        EXPECT_FALSE(host.pluginLoaded());
        const std::vector<sandbox::HostCall> calls = host.hostCalls();
        ASSERT_NE(std::find_if(calls.begin(), calls.end(),
                               [](const sandbox::HostCall& call) { return call.name == "Execute"; }),
                  calls.end())
            << "the bind handed a read over";
        for (const std::string& call : callsAfterLastExecute(calls)) {
            EXPECT_TRUE(call.find("Wrapper") == std::string::npos && call != "GetUserLoadoutSave")
                << "after the read was handed over: " << call;
        }
        EXPECT_EQ(readFileBytes(bindingFile()), "3 abc\r\n") << "the unload saved";
    }
}

} // namespace
