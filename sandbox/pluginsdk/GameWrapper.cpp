// GameWrapper: one plug-in's view of the sandbox game: its event hooks and the
// data folder.
#include "GameWrapper.h"

#include <utility>

#include "Engine.h"
#include "WrapperState.h"

GameWrapper::GameWrapper(Registrar* owningRegistrar) : registrar(owningRegistrar) {}

GameWrapper::~GameWrapper() {
    delete registrar;
}

template <>
void GameWrapper::HookEventWithCallerPost<ActorWrapper>(
    std::string eventName, std::function<void(ActorWrapper caller, void* parameters, std::string eventName)> callback) {
    registrar->engine->game.addHook(registrar->owner, eventName, std::move(callback));
}

std::filesystem::path GameWrapper::GetDataFolder() {
    return registrar->engine->dataFolder();
}
