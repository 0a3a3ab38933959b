// The plug-in host: loads one plug-in library by path as a real host does, hands
// it its console and game handles, delivers console lines and game events, and
// on unload drops everything the plug-in registered before the library goes.
//
// Threads, as the game's loader has them: the console, the garage, the hooks,
// load and unload run on a game thread the host starts (a call from another
// thread is handed over and waited for); the settings page is drawn on the
// thread that draws frames, through drawSettingsPage. A game function a plug-in
// calls off the game thread is told and counted (offGameThreadCalls); on one
// thread, the thread that made the host is the game thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "host/BakkesModPlugin.h"
#include "sandbox/pluginsdk/Engine.h"
#include "sandbox/program/GameThread.h"
#include "sandbox/program/PluginLibrary.h"

namespace sandbox {

// What getPlugin's answer is to a host: the address of the library's own
// std::shared_ptr of the plug-in's class. The object begins with its
// BakkesModPlugin part, so the host reads that pointer as one to the base, as
// the game's loader does.
using PluginHolder = std::shared_ptr<BakkesMod::Plugin::BakkesModPlugin>;
inline PluginHolder& pluginHolderAt(std::uintptr_t address) {
    return *reinterpret_cast<PluginHolder*>(address);
}

// The loader's two threads, or one thread for everything (the caller's).
enum class Threading { GameThread, CallerThread };

class PluginHost {
public:
    // Creates the folder if missing (the plug-in never does).
    // A game without Item Mod (ItemModPresence::Missing) registers none of its variables.
    explicit PluginHost(std::filesystem::path dataFolder, Threading threading = Threading::GameThread,
                        ItemModPresence itemModPresence = ItemModPresence::Registered);
    ~PluginHost(); // unloads a loaded plug-in first
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    bool loadPlugin(const std::filesystem::path& library); // false + one console line on any failure
    void unloadPlugin();                                   // onUnload, drop registrations, deleteMe, close
    bool pluginLoaded() const { return plugin != nullptr; }
    // How many times a plug-in was loaded: a reload counts anew, even when the new
    // object lands at the old one's address.
    std::uint64_t loadCount() const { return loads; }

    void execute(const std::string& line);                              // one console line, as typed at the console
    void print(const std::string& line) { engine.console.print(line); } // one output line, e.g. an echo
    std::vector<std::string> consoleOutput() const { return engine.console.output(); }
    void clearConsoleOutput() { engine.console.clearOutput(); }
    // Every output line is also handed to the listener as it is printed.
    void setOutputListener(OutputListener listener) { engine.console.setOutputListener(std::move(listener)); }
    // Registered command and variable names, for completion.
    std::vector<std::string> consoleNames() const { return engine.console.names(); }
    // A saved setting: the console variable of that name starts at this value each
    // time it is registered, without a change notification (a game's restored settings).
    void setSavedValue(const std::string& name, std::string value) {
        engine.console.setSavedValue(name, std::move(value));
    }

    // A console variable set to `value` right after the `read`-th read of it by a
    // plug-in, on the reading thread (Console::setValueAfterRead).
    void setValueAfterRead(const std::string& name, int read, std::string value) {
        engine.console.setValueAfterRead(name, read, std::move(value));
    }
    std::size_t readCuesWaiting() const { return engine.console.readCuesWaiting(); }

    std::vector<std::string> gameCommands() const { return engine.game.receivedCommands(); }
    void clearGameCommands() { engine.game.clearReceivedCommands(); }
    ItemModState itemMod() const { return engine.game.itemMod(); }
    // The garage's presets, for setting up what the console cannot type.
    Garage& garage() { return engine.game.garage; }
    void equipPreset(std::int32_t index);
    void equipPresetWithoutParameters();
    // Told each Item Mod code as the game sets it, from inside that command's
    // handling: a listener that runs a console line re-enters the plug-in there.
    void setItemModListener(ItemModListener listener) { engine.game.setItemModListener(std::move(listener)); }

    // One frame of the loaded plug-in's settings page, on the thread that draws
    // frames: hands the page this Dear ImGui context first when a new load or a
    // new context needs it, then calls `frame` with the page, which draws it
    // (drawSettings). Unloading waits for a frame in progress and draws no frame
    // after. False, and `frame` is not called, when no page is loaded.
    bool drawSettingsPage(std::uintptr_t uiContext,
                          const std::function<void(BakkesMod::Plugin::PluginSettingsWindow& page)>& frame);
    // Work for the game thread's next tick, after the task running now.
    void postToGameThread(std::function<void()> task) { gameThread.post(std::move(task)); }
    std::thread::id gameThreadId() const { return gameThread.id(); }
    // The game functions plug-ins called off the game thread (the first ones), and
    // how many there were.
    std::vector<std::string> offGameThreadCalls() const { return engine.offGameThreadCalls(); }
    std::size_t offGameThreadCallCount() const { return engine.offGameThreadCallCount(); }
    // On, work a plug-in handed to the game thread and that has not run by its
    // unload runs after deleteMe, before its library is closed, as a loader that
    // does not drop it would; off (the default), the unload drops it.
    void keepPostedWorkAfterUnload(bool keep) { engine.keepPostedWorkAfterUnload(keep); }

    // The loaded plug-in's page object, for tests that read it between calls.
    BakkesMod::Plugin::PluginSettingsWindow* settingsWindow();
    const BakkesMod::Plugin::PluginDescriptor* descriptor() const;
    const std::filesystem::path& dataFolder() const { return engine.dataFolder(); }
    std::size_t liveWrapperCount() const { return sandbox::liveWrapperCount(); }
    // The host calls plug-ins made, in order, since the host was made or the list cleared.
    std::vector<HostCall> hostCalls() const { return engine.console.hostCalls.calls(); }
    void clearHostCalls() { engine.console.hostCalls.clear(); }

private:
    struct LoadedPlugin;

    bool loadOnGameThread(const std::filesystem::path& library);
    void unloadOnGameThread();
    void handlePluginCommand(const Statement& statement);
    bool refuseInsidePluginCall(const std::string& what);

    Engine engine;
    std::unique_ptr<LoadedPlugin> plugin;
    std::uint64_t loads = 0;

    // The page the drawing thread may draw, and what it was handed. The lock is
    // held for a whole frame, so unloading waits for the frame in progress.
    std::mutex pageLock;
    BakkesMod::Plugin::PluginSettingsWindow* page = nullptr;
    std::uint64_t pageLoad = 0;
    std::uint64_t contextHandedToLoad = 0;
    std::uintptr_t contextHanded = 0;

    // Last, so it ends first: its tasks use everything above.
    GameThread gameThread;
};

} // namespace sandbox
