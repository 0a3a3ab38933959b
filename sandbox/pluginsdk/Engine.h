// Everything a host program needs from pluginsdk: the console, the game, the
// data folder, and a console and game handle for each plug-in it loads, so that
// all the plug-in registers can be dropped again when it is unloaded. It knows
// the game thread, and tells and counts each game function a plug-in calls
// from another thread.
#pragma once

#include <filesystem>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
    // Off (the default), an owner's work not yet run is dropped with its
    // registrations. On, it is held instead, as a loader that does not drop it
    // would, and runHeldWork runs it: the host calls that after deleteMe, while
    // the library is still loaded.
    void keepPostedWorkAfterUnload(bool keep);
    // Runs the owner's held work in the order it was posted; work it posts is dropped.
    void runHeldWork(OwnerId owner);

    // The thread game functions belong to: the host sets the thread that runs its
    // game tasks; until then, the thread that made the engine.
    void setGameThread(std::thread::id thread);
    // Every game function a plug-in reaches calls this first: the call is
    // recorded, and one made off the game thread also prints
    // "sandbox: game function NAME called off the game thread", is recorded as
    // such and counted.
    void gameFunctionCalled(const std::string& name, std::string argument = std::string());
    // The game functions called off the game thread, in order (the first
    // kOffThreadCallsKept of them), and how many there were.
    std::vector<std::string> offGameThreadCalls() const;
    std::size_t offGameThreadCallCount() const;
    static constexpr std::size_t kOffThreadCallsKept = 64;

    Console console;
    Game game;

private:
    std::filesystem::path folder;
    void runPosted(std::uint64_t id);
    // Takes the owner's work out of the list, in the order it was posted.
    std::vector<std::function<void()>> takePosted(OwnerId owner);

    struct PostedCall {
        OwnerId owner;
        std::function<void()> call;
    };

    std::mutex ownersLock;
    OwnerId lastOwner = kSandboxOwner;
    std::uint64_t lastPosted = 0;
    std::map<std::uint64_t, PostedCall> posted;
    std::function<void(std::function<void()>)> gameThreadPoster;
    bool keepPostedWork = false;

    mutable std::mutex gameThreadLock;
    std::thread::id gameThread = std::this_thread::get_id();
    std::vector<std::string> offThreadCalls;
    std::size_t offThreadCallCount = 0;
};

} // namespace sandbox
