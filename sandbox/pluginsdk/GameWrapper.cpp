// GameWrapper: one plug-in's view of the sandbox game: its event hooks, the
// data folder, work handed to the game thread, and the garage.
#include "host/GameWrapper.h"

#include <utility>

#include "sandbox/pluginsdk/Engine.h"
#include "sandbox/pluginsdk/WrapperState.h"

// Forwards one plug-in's calls to the shared engine, adding the owner id so that its hooks and
// posted work can be dropped later. Each method leaves a record in hostCalls before it does its
// work.
std::shared_ptr<GameWrapper> GameWrapper::State::handle(sandbox::Engine& engine, sandbox::OwnerId owner) {
    // The state holds a bare engine pointer, so the engine must outlive the handle.
    return std::shared_ptr<GameWrapper>(new GameWrapper(std::make_unique<State>(State{&engine, owner})));
}

GameWrapper::GameWrapper(std::unique_ptr<State> handleState) : state(std::move(handleState)) {}

GameWrapper::~GameWrapper() = default;

template <typename T, typename std::enable_if<std::is_base_of<ObjectWrapper, T>::value>::type*>
void GameWrapper::HookEventWithCallerPost(
    std::string eventName, std::function<void(T caller, void* parameters, std::string eventName)> callback) {
    state->engine->console.hostCalls.record("HookEventWithCallerPost", eventName);
    state->engine->game.addHook(state->owner, eventName, std::move(callback));
}

// The template's body is in this source file, so other units can link only to instantiations made
// here. Another caller type needs its own line.
template PLUGINSDK_API void GameWrapper::HookEventWithCallerPost<ActorWrapper>(
    std::string eventName, std::function<void(ActorWrapper caller, void* parameters, std::string eventName)> callback);

std::filesystem::path GameWrapper::GetDataFolder() {
    state->engine->console.hostCalls.record("GetDataFolder", "");
    return state->engine->dataFolder();
}

void GameWrapper::Execute(std::function<void(GameWrapper*)> theLambda) {
    state->engine->console.hostCalls.record("Execute", "");
    // The work is given this handle as a bare pointer, so the handle must still exist when the
    // work runs.
    state->engine->postForOwner(state->owner, [this, work = std::move(theLambda)] { work(this); });
}

LoadoutSaveWrapper GameWrapper::GetUserLoadoutSave() const {
    sandbox::Engine& engine = *state->engine;
    // Goes through the engine rather than straight to hostCalls, so the calling thread is checked
    // too.
    engine.gameFunctionCalled("GetUserLoadoutSave");
    return LoadoutSaveWrapper::State::handle(engine,
                                             engine.game.garage.reading() == sandbox::GarageReading::NullLoadoutSave);
}
