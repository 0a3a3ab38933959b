// Everything a host program needs from pluginsdk: the console, the game, the
// data folder, and a console and game handle for each plug-in it loads, so that
// all the plug-in registers can be dropped again when it is unloaded.
#pragma once

#include <filesystem>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "host/CVarManagerWrapper.h"
#include "sandbox/pluginsdk/Console.h"
#include "sandbox/pluginsdk/Game.h"
#include "host/GameWrapper.h"
#include "sandbox/pluginsdk/LiveWrappers.h"
#include "host/SdkExport.h"

namespace sandbox {

class PLUGINSDK_API Engine {
public:
    explicit Engine(std::filesystem::path dataFolder, ItemModPresence itemModPresence = ItemModPresence::Registered);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const std::filesystem::path& dataFolder() const { return folder; }

    OwnerId newOwner();
    std::shared_ptr<CVarManagerWrapper> makeConsoleHandle(OwnerId owner);
    std::shared_ptr<GameWrapper> makeGameHandle(OwnerId owner);
    void dropRegistrations(OwnerId owner);

    // Where GameWrapper::Execute's work goes: the host program hands it to its
    // game thread's next tick. With none set, the work runs at once.
    void setGameThreadPoster(std::function<void(std::function<void()>)> poster);
    // Runs the call for the owner on the game thread, unless the owner's
    // registrations are dropped by then: dropping them destroys the call, while
    // the plug-in's code that it holds is still loaded.
    void postForOwner(OwnerId owner, std::function<void()> call);

    Console console;
    Game game;

private:
    std::filesystem::path folder;
    void runPosted(std::uint64_t id);

    struct PostedCall {
        OwnerId owner;
        std::function<void()> call;
    };

    std::mutex ownersLock;
    OwnerId lastOwner = kSandboxOwner;
    std::uint64_t lastPosted = 0;
    std::map<std::uint64_t, PostedCall> posted;
    std::function<void(std::function<void()>)> gameThreadPoster;
};

} // namespace sandbox
