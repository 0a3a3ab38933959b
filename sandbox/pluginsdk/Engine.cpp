// The engine: per-plug-in handles and dropping a plug-in's registrations.
#include "Engine.h"

#include <utility>

#include "WrapperState.h"

namespace sandbox {

Engine::Engine(std::filesystem::path dataFolder) : folder(std::move(dataFolder)) {}

std::shared_ptr<CVarManagerWrapper> Engine::makeConsoleHandle(OwnerId owner) {
    return CVarManagerWrapper::State::handle(*this, owner);
}

std::shared_ptr<GameWrapper> Engine::makeGameHandle(OwnerId owner) {
    return GameWrapper::State::handle(*this, owner);
}

OwnerId Engine::newOwner() {
    const std::lock_guard<std::mutex> lock(ownersLock);
    liveOwners.insert(++lastOwner);
    return lastOwner;
}

void Engine::dropRegistrations(OwnerId owner) {
    {
        const std::lock_guard<std::mutex> lock(ownersLock);
        liveOwners.erase(owner);
    }
    console.dropRegistrations(owner);
    game.dropRegistrations(owner);
}

void Engine::setGameThreadPoster(std::function<void(std::function<void()>)> poster) {
    const std::lock_guard<std::mutex> lock(ownersLock);
    gameThreadPoster = std::move(poster);
}

void Engine::postForOwner(OwnerId owner, std::function<void()> call) {
    auto task = [this, owner, call = std::move(call)] {
        bool live;
        {
            const std::lock_guard<std::mutex> lock(ownersLock);
            live = liveOwners.count(owner) != 0;
        }
        if (live) {
            console.runCallback(owner, "Execute", call);
        }
    };
    std::function<void(std::function<void()>)> poster;
    {
        const std::lock_guard<std::mutex> lock(ownersLock);
        poster = gameThreadPoster;
    }
    if (poster) {
        poster(std::move(task));
    } else {
        task();
    }
}

} // namespace sandbox
