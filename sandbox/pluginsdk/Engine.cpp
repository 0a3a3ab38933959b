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

void Engine::dropRegistrations(OwnerId owner) {
    console.dropRegistrations(owner);
    game.dropRegistrations(owner);
}

} // namespace sandbox
