// The engine: per-plug-in handles and dropping a plug-in's registrations.
#include "sandbox/pluginsdk/Engine.h"

#include <utility>
#include <vector>

#include "sandbox/pluginsdk/WrapperState.h"

namespace sandbox {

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
    std::vector<PostedCall> dropped;
    {
        const std::lock_guard<std::mutex> lock(ownersLock);
        for (auto call = posted.begin(); call != posted.end();) {
            if (call->second.owner == owner) {
                dropped.push_back(std::move(call->second));
                call = posted.erase(call);
            } else {
                ++call;
            }
        }
    }
    console.dropRegistrations(owner);
    game.dropRegistrations(owner);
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
        posted.emplace(id, PostedCall{owner, std::move(call)});
        poster = gameThreadPoster;
    }
    if (poster) {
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
        if (found == posted.end()) {
            return;
        }
        taken = std::move(found->second);
        posted.erase(found);
    }
    console.runCallback(taken.owner, "Execute", taken.call);
}

} // namespace sandbox
