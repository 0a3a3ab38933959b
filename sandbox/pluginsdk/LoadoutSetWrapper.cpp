// LoadoutSetWrapper: a counted handle to one preset of the sandbox's garage.
#include "host/LoadoutSetWrapper.h"

#include <utility>

#include "sandbox/pluginsdk/Engine.h"
#include "sandbox/pluginsdk/WrapperState.h"

// Ties a plug-in's handle to a preset by id, so the handle follows that preset through moves and
// renames. The name is looked up at each call, after the call is reported to the engine.
LoadoutSetWrapper LoadoutSetWrapper::State::handle(sandbox::Engine& engine,
                                                   const std::optional<sandbox::GaragePreset>& preset) {
    LoadoutSetWrapper made(std::make_unique<State>(State{&engine, {}}));
    // No preset and a preset marked null both give address 0, so a plug-in cannot tell them apart.
    const bool null = !preset || preset->null;
    made.memory_address = null ? 0 : static_cast<std::uintptr_t>(preset->id);
    return made;
}

LoadoutSetWrapper::LoadoutSetWrapper(std::uintptr_t memoryAddress)
    : ObjectWrapper{memoryAddress}, state(std::make_unique<State>(State{nullptr, {}})) {}

LoadoutSetWrapper::LoadoutSetWrapper(std::unique_ptr<State> handleState)
    : ObjectWrapper{0}, state(std::move(handleState)) {}

// The copy names the same preset but has its own State, which counts as one more live handle.
LoadoutSetWrapper::LoadoutSetWrapper(const LoadoutSetWrapper& other)
    : ObjectWrapper(other), state(std::make_unique<State>(*other.state)) {}

LoadoutSetWrapper& LoadoutSetWrapper::operator=(LoadoutSetWrapper other) {
    memory_address = other.memory_address;
    // The parameter takes the old State and uncounts it on destruction.
    state.swap(other.state);
    return *this;
}

LoadoutSetWrapper::~LoadoutSetWrapper() = default;

bool LoadoutSetWrapper::IsNull() const {
    if (state->engine) {
        state->engine->gameFunctionCalled("LoadoutSetWrapper::IsNull");
    }
    return memory_address == 0;
}

// A preset deleted since the handle was made has no name left.
std::string LoadoutSetWrapper::GetName() const {
    if (!state->engine) {
        return std::string();
    }
    state->engine->gameFunctionCalled("LoadoutSetWrapper::GetName");
    // Address 0 names no preset, so a null handle gets an empty name too.
    return state->engine->game.garage.nameOf(static_cast<sandbox::PresetId>(memory_address)).value_or(std::string());
}
