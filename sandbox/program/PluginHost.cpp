// Loading and unloading a plug-in library, and the host's console command `plugin`.
#include "sandbox/program/PluginHost.h"

#include <system_error>
#include <utility>

namespace sandbox {

using BakkesMod::Plugin::PluginDescriptor;
using BakkesMod::Plugin::PluginSettingsWindow;

namespace {

// Takes one plug-in library through its life: opening it, checking its descriptor, creating its
// object, giving it handles, calling it and tearing it all down. Loading, unloading, console lines
// and preset changes go through gameThread.run, while the settings page is drawn on the caller's
// thread. What passes between the two is the page, under pageLock: a load publishes it once onLoad
// has succeeded, and an unload withdraws it before calling onUnload. Loading and unloading both
// refuse to start from within a plug-in's own call.
std::string displayPath(const std::filesystem::path& path) {
    return path.u8string();
}

} // namespace

struct PluginHost::LoadedPlugin {
    // Declared first, so it closes last: everything below may run the library's code.
    PluginLibrary library;
    std::filesystem::path path;
    // Points into the library's own data, so it is valid only while `library` is open.
    const PluginDescriptor* descriptor = nullptr;
    OwnerId owner = kSandboxOwner;
    // A second reference beside the library's own shared_ptr. Releasing it may run library code,
    // so it must go before the library closes.
    PluginHolder holder;
    std::shared_ptr<CVarManagerWrapper> consoleHandle;
    std::shared_ptr<GameWrapper> gameHandle;
    PluginSettingsWindow* settingsWindow = nullptr;
};

PluginHost::PluginHost(std::filesystem::path dataFolder, Threading threading, ItemModPresence itemModPresence)
    : engine(std::move(dataFolder), itemModPresence), gameThread(threading == Threading::GameThread) {
    engine.setGameThreadPoster([this](std::function<void()> task) { gameThread.post(std::move(task)); });
    if (threading == Threading::GameThread) {
        engine.setGameThread(gameThread.id());
    }
    std::error_code error;
    std::filesystem::create_directories(engine.dataFolder(), error);
    if (error) {
        engine.console.print("Cannot create the data folder " + displayPath(engine.dataFolder()) + ": " +
                             error.message());
    }
    engine.console.addCommand(kSandboxOwner, "plugin", "Load or unload the plug-in: plugin load PATH | plugin unload",
                              [this](const Statement& statement) { handlePluginCommand(statement); });
}

PluginHost::~PluginHost() {
    unloadPlugin();
    // The poster captures this host and uses gameThread, which is destroyed before the engine, so
    // the engine must let go of it here.
    engine.setGameThreadPoster(nullptr);
}

bool PluginHost::loadPlugin(const std::filesystem::path& library) {
    if (refuseInsidePluginCall("plugin load")) {
        return false;
    }
    bool loaded = false;
    // The task captures locals by reference, which works because run returns only after the task
    // has finished.
    gameThread.run([&] { loaded = loadOnGameThread(library); });
    return loaded;
}

bool PluginHost::loadOnGameThread(const std::filesystem::path& library) {
    const std::string failure = "Cannot load plug-in " + displayPath(library);
    const auto refuse = [&](const std::string& reason) {
        engine.console.print(failure + ": " + reason);
        return false;
    };
    if (plugin) {
        return refuse(displayPath(plugin->path) + " is loaded; unload it first");
    }

    // Stays local until the object and handles are in place, so an early return destroys it and
    // closes the library again.
    auto loaded = std::make_unique<LoadedPlugin>();
    loaded->path = library;
    std::string error;
    if (!loaded->library.open(library, error)) {
        return refuse(error);
    }
    const auto* descriptor = static_cast<const PluginDescriptor*>(loaded->library.symbol("exports"));
    if (!descriptor) {
        return refuse("it exports no plug-in descriptor `exports`");
    }
    // Checked before the descriptor's function pointers are used, since another interface version
    // may lay them out or call them differently.
    if (descriptor->interfaceVersion != BakkesMod::Plugin::kInterfaceVersion) {
        return refuse("its interface version is " + std::to_string(descriptor->interfaceVersion) +
                      ", this host needs " + std::to_string(BakkesMod::Plugin::kInterfaceVersion));
    }
    if (!descriptor->createEntry || !descriptor->destroyEntry) {
        return refuse("its descriptor lacks getPlugin or deleteMe");
    }
    loaded->descriptor = descriptor;
    loaded->owner = engine.newOwner();

    std::uintptr_t created = 0;
    if (!engine.console.runCallback(loaded->owner, failure + ": getPlugin",
                                    [&] { created = descriptor->createEntry(); })) {
        return false;
    }
    // Two different failures: a zero address, which must not be dereferenced, and a valid address
    // whose shared_ptr is empty.
    if (created == 0 || !pluginHolderAt(created)) {
        return refuse("getPlugin gave no plug-in object");
    }
    loaded->holder = pluginHolderAt(created);
    loaded->consoleHandle = engine.makeConsoleHandle(loaded->owner);
    loaded->gameHandle = engine.makeGameHandle(loaded->owner);
    // The handles must be in the object before onLoad runs, because onLoad is where a plug-in
    // registers its commands and variables through them.
    loaded->holder->consoleHandle = loaded->consoleHandle;
    loaded->holder->gameHandle = loaded->gameHandle;
    // Null for a plug-in without a settings page; it still loads, and drawSettingsPage then
    // returns false.
    loaded->settingsWindow = dynamic_cast<PluginSettingsWindow*>(loaded->holder.get());
    plugin = std::move(loaded);
    ++loads;

    // `plugin` is already set here, so a failed onLoad goes through the ordinary unload, onUnload
    // and deleteMe included. The load number stays used: if load 1 fails here, the next attempt is
    // load 2.
    if (!engine.console.runCallback(plugin->owner, failure + ": onLoad", [this] { plugin->holder->onLoad(); })) {
        unloadOnGameThread();
        return false;
    }
    const std::lock_guard<std::mutex> lock(pageLock);
    page = plugin->settingsWindow;
    pageLoad = loads;
    return true;
}

void PluginHost::unloadPlugin() {
    if (refuseInsidePluginCall("plugin unload")) {
        return;
    }
    gameThread.run([this] { unloadOnGameThread(); });
}

void PluginHost::unloadOnGameThread() {
    if (!plugin) {
        return;
    }
    {
        // Waits for a frame in progress; no frame draws the page after this.
        const std::lock_guard<std::mutex> lock(pageLock);
        page = nullptr;
    }
    LoadedPlugin& loaded = *plugin;
    engine.console.runCallback(loaded.owner, "onUnload", [&] { loaded.holder->onUnload(); });
    // From here on nothing the plug-in registered can be reached, so no callback of
    // it runs once its object is gone.
    engine.dropRegistrations(loaded.owner);
    loaded.settingsWindow = nullptr;
    // The host's reference goes before deleteMe, so that it does not keep the object alive past
    // the library's own release.
    loaded.holder.reset();
    engine.console.runCallback(loaded.owner, "deleteMe", [&] { loaded.descriptor->destroyEntry(); });
    engine.runHeldWork(loaded.owner);
    // Destroys the handles and then closes the library, so this has to follow the last call into
    // the plug-in's code.
    plugin.reset();
}

void PluginHost::execute(const std::string& line) {
    gameThread.run([&] { engine.console.execute(line); });
}

void PluginHost::equipPreset(std::int32_t index) {
    gameThread.run([&] { engine.game.equipPreset(index); });
}

void PluginHost::equipPresetWithoutParameters() {
    gameThread.run([this] { engine.game.equipPresetWithoutParameters(); });
}

bool PluginHost::drawSettingsPage(std::uintptr_t uiContext,
                                  const std::function<void(PluginSettingsWindow& page)>& frame) {
    const std::lock_guard<std::mutex> lock(pageLock);
    if (page == nullptr) {
        return false;
    }
    // The page's own copy of Dear ImGui starts with no context, and a reload
    // starts anew.
    const Console::PluginCallScope insidePlugin;
    // For example, load 1 gets context A on its first frame and nothing on the second. After a
    // reload the load number is 2, so A is handed over again although it has not changed.
    if (pageLoad != contextHandedToLoad || uiContext != contextHanded) {
        page->setUiContext(uiContext);
        contextHandedToLoad = pageLoad;
        contextHanded = uiContext;
    }
    frame(*page);
    return true;
}

PluginSettingsWindow* PluginHost::settingsWindow() {
    return plugin ? plugin->settingsWindow : nullptr;
}

const PluginDescriptor* PluginHost::descriptor() const {
    return plugin ? plugin->descriptor : nullptr;
}

void PluginHost::handlePluginCommand(const Statement& statement) {
    const std::vector<std::string>& words = statement.words;
    // A path with blanks must be quoted to stay one word: unquoted, `plugin load my mods/x.so` has
    // four words and prints the usage line. loadPlugin reports its own failures, so only success
    // is printed here.
    if (words.size() == 3 && words[1] == "load") {
        if (loadPlugin(words[2])) {
            engine.console.print("Plug-in loaded: " + words[2]);
        }
        return;
    }
    if (words.size() == 2 && words[1] == "unload") {
        if (!plugin) {
            engine.console.print("No plug-in is loaded");
            return;
        }
        // Copied first, because the unload destroys the object that holds the path.
        const std::string path = displayPath(plugin->path);
        unloadPlugin();
        // unloadPlugin returns nothing and may have refused, so success is read from `plugin`
        // being gone.
        if (!plugin) {
            engine.console.print("Plug-in unloaded: " + path);
        }
        return;
    }
    engine.console.print("Usage: plugin load PATH | plugin unload");
}

// True means refused, with the reason printed. Unloading from within a plug-in's call would close
// the library whose code is still on the stack.
bool PluginHost::refuseInsidePluginCall(const std::string& what) {
    if (!engine.console.insidePluginCall()) {
        return false;
    }
    engine.console.print(what + " is not allowed while a plug-in's call is running");
    return true;
}

} // namespace sandbox
