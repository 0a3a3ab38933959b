// LoadoutSaveWrapper: a counted handle to the sandbox garage's presets and the
// equipped one.
#include "host/LoadoutSaveWrapper.h"

#include <utility>

#include "sandbox/pluginsdk/Engine.h"
#include "sandbox/pluginsdk/WrapperState.h"

namespace {
// Stands for the game's loadout save object.
const char loadoutSaveObject = 0;
} // namespace

// Answers a plug-in's questions about the garage by reading it at the time of each call, not from
// a copy taken when the handle was made. Calls on a handle with an engine are reported to it
// first; one without an engine gives empty answers.
LoadoutSaveWrapper LoadoutSaveWrapper::State::handle(sandbox::Engine& engine, bool null) {
    LoadoutSaveWrapper made(std::make_unique<State>(State{&engine, {}}));
    // The object's address only serves as a non-zero value that marks the handle as not null.
    made.memory_address = null ? 0 : reinterpret_cast<std::uintptr_t>(&loadoutSaveObject);
    return made;
}

LoadoutSaveWrapper::LoadoutSaveWrapper(std::uintptr_t memoryAddress)
    : ObjectWrapper{memoryAddress}, state(std::make_unique<State>(State{nullptr, {}})) {}

LoadoutSaveWrapper::LoadoutSaveWrapper(std::unique_ptr<State> handleState)
    : ObjectWrapper{0}, state(std::move(handleState)) {}

// A new State is made, not shared, so the copy adds one to the live count and later takes it off.
LoadoutSaveWrapper::LoadoutSaveWrapper(const LoadoutSaveWrapper& other)
    : ObjectWrapper(other), state(std::make_unique<State>(*other.state)) {}

LoadoutSaveWrapper& LoadoutSaveWrapper::operator=(LoadoutSaveWrapper other) {
    memory_address = other.memory_address;
    // Swapping the pointers leaves both counted handles alive; the old one is uncounted when the
    // parameter is destroyed.
    state.swap(other.state);
    return *this;
}

LoadoutSaveWrapper::~LoadoutSaveWrapper() = default;

bool LoadoutSaveWrapper::IsNull() const {
    if (state->engine) {
        state->engine->gameFunctionCalled("LoadoutSaveWrapper::IsNull");
    }
    return memory_address == 0;
}

ArrayWrapper<LoadoutSetWrapper> LoadoutSaveWrapper::GetPresets() const {
    if (!state->engine) {
        return ArrayWrapper<LoadoutSetWrapper>(0);
    }
    sandbox::Engine& engine = *state->engine;
    engine.gameFunctionCalled("LoadoutSaveWrapper::GetPresets");
    // A null save has no list, and a readable save can still have a null one.
    const bool null = memory_address == 0 || engine.game.garage.reading() == sandbox::GarageReading::NullPresetList;
    return ArrayWrapper<LoadoutSetWrapper>::State::handle(engine, null);
}

LoadoutSetWrapper LoadoutSaveWrapper::GetEquippedLoadout() const {
    if (!state->engine) {
        return LoadoutSetWrapper(0);
    }
    sandbox::Engine& engine = *state->engine;
    engine.gameFunctionCalled("LoadoutSaveWrapper::GetEquippedLoadout");
    if (memory_address == 0) {
        return LoadoutSetWrapper::State::handle(engine, std::nullopt);
    }
    const sandbox::Garage& garage = engine.game.garage;
    // The id is looked up as an index, then as a preset; with none equipped, the lookup gives -1
    // and the handle is null.
    return LoadoutSetWrapper::State::handle(engine, garage.presetAt(garage.indexOf(garage.equipped())));
}

int LoadoutSaveWrapper::GetIndex(const LoadoutSetWrapper& loadout) const {
    if (!state->engine) {
        return -1;
    }
    state->engine->gameFunctionCalled("LoadoutSaveWrapper::GetIndex");
    // A null preset's handle has address 0, so it gets -1 even while that preset is in the garage.
    if (memory_address == 0 || loadout.memory_address == 0) {
        return -1;
    }
    // A preset's handle holds its preset's id as its address.
    return state->engine->game.garage.indexOf(static_cast<sandbox::PresetId>(loadout.memory_address));
}
