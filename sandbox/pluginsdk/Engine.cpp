// The engine: per-plug-in handles and dropping a plug-in's registrations.
#include "sandbox/pluginsdk/Engine.h"

#include <utility>
#include <vector>

#include "sandbox/pluginsdk/WrapperState.h"

namespace sandbox {

// Ties plug-ins to the console and game through owner ids, so that what one owner registered or
// posted can be dropped together. Posted work waits in a map under a number, and the poster is
// given only that number. Whoever takes the entry out under ownersLock first, runPosted,
// runHeldWork or dropRegistrations, decides its fate, so it runs at most once. Calls made off the
// game thread are tracked separately under gameThreadLock.
Engine::Engine(std::filesystem::path dataFolder, ItemModPresence itemModPresence)
    : game(console, itemModPresence), folder(std::move(dataFolder)) {}

std::shared_ptr<CVarManagerWrapper> Engine::makeConsoleHandle(OwnerId owner) {
    return CVarManagerWrapper::State::handle(*this, owner);
}

std::shared_ptr<GameWrapper> Engine::makeGameHandle(OwnerId owner) {
    return GameWrapper::State::handle(*this, owner);
}

OwnerId Engine::newOwner() {
    const std::lock_guard<std::mutex> lock(ownersLock);
    return ++lastOwner;
}

void Engine::dropRegistrations(OwnerId owner) {
    bool keep;
    {
        const std::lock_guard<std::mutex> lock(ownersLock);
        // Copied out because takePosted locks ownersLock itself, and the mutex is not recursive.
        keep = keepPostedWork;
    }
    if (!keep) {
        // Destroyed here, while the plug-in's code they hold is still loaded.
        takePosted(owner);
    }
    console.dropRegistrations(owner);
    game.dropRegistrations(owner);
}

std::vector<std::function<void()>> Engine::takePosted(OwnerId owner) {
    std::vector<std::function<void()>> taken;
    const std::lock_guard<std::mutex> lock(ownersLock);
    // The map is ordered by its rising ids, so walking it yields the calls in posting order. erase
    // returns the next entry, which keeps the walk valid.
    for (auto call = posted.begin(); call != posted.end();) {
        if (call->second.owner == owner) {
            taken.push_back(std::move(call->second.call));
            call = posted.erase(call);
        } else {
            ++call;
        }
    }
    return taken;
}

void Engine::keepPostedWorkAfterUnload(bool keep) {
    const std::lock_guard<std::mutex> lock(ownersLock);
    keepPostedWork = keep;
}

void Engine::runHeldWork(OwnerId owner) {
    // The work is out of the map before the first call runs, so the lock is free and a call may
    // post more work.
    for (const std::function<void()>& call : takePosted(owner)) {
        console.runCallback(owner, "Execute", call);
    }
    // Discards what those calls posted and is still waiting, so a later tick finds no entry for
    // it.
    takePosted(owner);
}

void Engine::setGameThreadPoster(std::function<void(std::function<void()>)> poster) {
    const std::lock_guard<std::mutex> lock(ownersLock);
    gameThreadPoster = std::move(poster);
}

void Engine::postForOwner(OwnerId owner, std::function<void()> call) {
    std::function<void(std::function<void()>)> poster;
    std::uint64_t id;
    {
        const std::lock_guard<std::mutex> lock(ownersLock);
        id = ++lastPosted;
        // Stored before the poster is called, since the poster may run the task at once or on
        // another thread, and runPosted must find the entry.
        posted.emplace(id, PostedCall{owner, std::move(call)});
        poster = gameThreadPoster;
    }
    if (poster) {
        // The task holds a bare engine pointer, so the engine must outlive the tasks given to the
        // poster.
        poster([this, id] { runPosted(id); });
    } else {
        runPosted(id);
    }
}

void Engine::runPosted(std::uint64_t id) {
    PostedCall taken;
    {
        const std::lock_guard<std::mutex> lock(ownersLock);
        const auto found = posted.find(id);
        // No entry means the work was already dropped or run as held work, so a late task does
        // nothing.
        if (found == posted.end()) {
            return;
        }
        taken = std::move(found->second);
        posted.erase(found);
    }
    // Called with ownersLock released, so the work can itself post or drop registrations without
    // deadlock.
    console.runCallback(taken.owner, "Execute", taken.call);
}

void Engine::setGameThread(std::thread::id thread) {
    const std::lock_guard<std::mutex> lock(gameThreadLock);
    gameThread = thread;
}

void Engine::gameFunctionCalled(const std::string& name, std::string argument) {
    bool offThread;
    {
        const std::lock_guard<std::mutex> lock(gameThreadLock);
        offThread = std::this_thread::get_id() != gameThread;
        if (offThread) {
            // The count goes on after the list is full: 70 calls off the thread leave 64 names and
            // a count of 70.
            ++offThreadCallCount;
            if (offThreadCalls.size() < kOffThreadCallsKept) {
                offThreadCalls.push_back(name);
            }
        }
    }
    if (offThread) {
        console.print("sandbox: game function " + name + " called off the game thread");
        console.hostCalls.record("off the game thread", name);
    }
    // Recorded on either thread, so an off-thread call leaves two records, the thread notice
    // first.
    console.hostCalls.record(name, std::move(argument));
}

std::vector<std::string> Engine::offGameThreadCalls() const {
    const std::lock_guard<std::mutex> lock(gameThreadLock);
    return offThreadCalls;
}

std::size_t Engine::offGameThreadCallCount() const {
    const std::lock_guard<std::mutex> lock(gameThreadLock);
    return offThreadCallCount;
}

} // namespace sandbox
