// Gorvane's face toward the host, through its real library: the exported
// descriptor byte by byte, getPlugin and deleteMe, the plugin object's lifetime,
// and that nothing of the plug-in is left running once the host has unloaded it.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifndef _WIN32
#  include <dlfcn.h>
#endif

#include "Engine.h"
#include "Gorvane.h"
#include "PluginLibrary.h"
#include "SandboxSession.h"

namespace {

using BakkesMod::Plugin::PluginHolder;
using BakkesMod::Plugin::PluginSettingsWindow;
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
        getPlugin = reinterpret_cast<PluginHolder* (*)()>(library.symbol("getPlugin"));
        deleteMe = reinterpret_cast<void (*)()>(library.symbol("deleteMe"));
        ASSERT_NE(getPlugin, nullptr);
        ASSERT_NE(deleteMe, nullptr);
    }
    void TearDown() override {
        if (deleteMe) {
            deleteMe();
        }
    }

    sandbox::PluginLibrary library;
    PluginHolder* (*getPlugin)() = nullptr;
    void (*deleteMe)() = nullptr;
};

TEST_F(GorvaneLibrary, DescriptorBytes) {
    const void* exports = library.symbol("exports");
    ASSERT_NE(exports, nullptr);
    unsigned char bytes[64];
    std::memcpy(bytes, exports, sizeof bytes);

    EXPECT_EQ(littleEndianAt(bytes, 0, 4), 95u);
    EXPECT_EQ(littleEndianAt(bytes, 4, 4), 0u);
    EXPECT_EQ(textAt(bytes, 8), "plugin/Gorvane.cpp");
    EXPECT_EQ(textAt(bytes, 16), "Gorvane");
    EXPECT_EQ(textAt(bytes, 24), "Gorvane");
    EXPECT_EQ(textAt(bytes, 32), "1.1.1");
    EXPECT_EQ(littleEndianAt(bytes, 40, 4), 1u);
    EXPECT_EQ(littleEndianAt(bytes, 44, 4), 0u);
    EXPECT_EQ(littleEndianAt(bytes, 48, 8), reinterpret_cast<std::uintptr_t>(getPlugin));
    EXPECT_EQ(littleEndianAt(bytes, 56, 8), reinterpret_cast<std::uintptr_t>(deleteMe));
}

TEST_F(GorvaneLibrary, GetPluginMakesOneObject) {
    PluginHolder* first = getPlugin();
    PluginHolder* second = getPlugin();
    EXPECT_EQ(first, second);
    ASSERT_TRUE(*first);
    EXPECT_EQ(first->use_count(), 1);
}

TEST_F(GorvaneLibrary, DeleteMeWithoutAnObjectDoesNothing) {
    deleteMe();
    PluginHolder* holder = getPlugin();
    ASSERT_TRUE(*holder);
    deleteMe();
    EXPECT_FALSE(*holder);
    deleteMe();
    EXPECT_FALSE(*holder);
}

TEST_F(GorvaneLibrary, PanelNameIsGorvaneEveryTime) {
    auto* window = dynamic_cast<PluginSettingsWindow*>(getPlugin()->get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->panelName(), "Gorvane");
    EXPECT_EQ(window->panelName(), "Gorvane");
}

// Gorvane's type information stays hidden inside its library, so the sanitizer's
// dynamic type check has nothing to compare the object with here.
__attribute__((no_sanitize("vptr"))) Gorvane& fieldsOf(const PluginHolder& holder) {
    return *static_cast<Gorvane*>(holder.get());
}

__attribute__((no_sanitize("vptr"))) void dirty(Gorvane& plugin) {
    plugin.bindings[4] = "code";
    plugin.equippedSlot = 4;
    plugin.editingSlot = 4;
    plugin.newCodeBuffer[0] = 'n';
    plugin.editCodeBuffer[0] = 'e';
    plugin.enabled = false;
}

__attribute__((no_sanitize("vptr"))) void expectFresh(Gorvane& plugin) {
    EXPECT_TRUE(plugin.bindings.empty());
    EXPECT_EQ(plugin.equippedSlot, std::nullopt);
    EXPECT_EQ(plugin.editingSlot, std::nullopt);
    EXPECT_EQ(std::string(plugin.newCodeBuffer, sizeof plugin.newCodeBuffer), std::string(kCodeBufferSize, '\0'));
    EXPECT_EQ(std::string(plugin.editCodeBuffer, sizeof plugin.editCodeBuffer), std::string(kCodeBufferSize, '\0'));
    EXPECT_TRUE(plugin.enabled);
    EXPECT_EQ(plugin.consoleHandle, nullptr);
    EXPECT_EQ(plugin.gameHandle, nullptr);
}

TEST_F(GorvaneLibrary, GetPluginAfterDeleteMeMakesAFreshObject) {
    const MarkerHandle marker;
    PluginHolder* holder = getPlugin();
    expectFresh(fieldsOf(*holder));
    dirty(fieldsOf(*holder));
    (*holder)->consoleHandle = marker.handle;
    EXPECT_EQ(marker.handle.use_count(), 2);

    deleteMe();
    EXPECT_EQ(marker.handle.use_count(), 1);

    EXPECT_EQ(getPlugin(), holder);
    ASSERT_TRUE(*holder);
    expectFresh(fieldsOf(*holder));
}

TEST_F(GorvaneLibrary, HostCopyKeepsTheObjectAliveAfterDeleteMe) {
    const MarkerHandle marker;
    PluginHolder* holder = getPlugin();
    PluginHolder hostCopy = *holder;
    hostCopy->consoleHandle = marker.handle;

    deleteMe();
    EXPECT_FALSE(*holder);
    EXPECT_EQ(hostCopy.use_count(), 1);
    EXPECT_EQ(marker.handle.use_count(), 2);
    auto* window = dynamic_cast<PluginSettingsWindow*>(hostCopy.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->panelName(), "Gorvane");

    hostCopy.reset();
    EXPECT_EQ(marker.handle.use_count(), 1);
}

TEST(GorvaneTeardown, ClosingTheLibraryReleasesTheHoldersUse) {
    const MarkerHandle marker;
    sandbox::PluginLibrary library;
    std::string error;
    ASSERT_TRUE(library.open(GORVANE_PLUGIN_PATH, error)) << error;
    const auto getPlugin = reinterpret_cast<PluginHolder* (*)()>(library.symbol("getPlugin"));
    ASSERT_NE(getPlugin, nullptr);
    (*getPlugin())->consoleHandle = marker.handle;
    EXPECT_EQ(marker.handle.use_count(), 2);

    library.close();
    EXPECT_EQ(marker.handle.use_count(), 1);
}

// Each test loads the library itself: what loading does is part of what it checks.
class GorvaneInHost : public ::testing::Test, public SandboxSession {
protected:
    Lines run(const std::string& line) { return SandboxSession::run({line}); }
};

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
    EXPECT_EQ(host.liveWrapperCount(), baseline);

    run("gv_bind 3 abc; garage_equip 3; gv_enabled 0; garage_equip 3; gv_enabled 1; garage_equip_null");
    run("gv_apply 3; gv_apply_3; gv_list; gv_unbind 3");
    EXPECT_EQ(host.gameCommands(), (Lines{"cl_itemmod_code abc", "cl_itemmod_enabled 1", "cl_itemmod_code abc",
                                          "cl_itemmod_enabled 1", "cl_itemmod_code abc", "cl_itemmod_enabled 1"}));
    EXPECT_EQ(host.liveWrapperCount(), baseline);

    host.unloadPlugin();
    EXPECT_EQ(host.liveWrapperCount(), baseline);
}

} // namespace
