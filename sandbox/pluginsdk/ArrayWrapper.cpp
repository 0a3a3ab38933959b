// ArrayWrapper<LoadoutSetWrapper>: a counted handle to the sandbox garage's
// preset list, read live: the presets as they are at each call. Written for the
// one element type the host offers, the garage's presets.
#include "host/ArrayWrapper.h"

#include <utility>

#include "sandbox/pluginsdk/Engine.h"
#include "sandbox/pluginsdk/WrapperState.h"

// Answers a plug-in's questions about the garage presets through an engine pointer kept in the
// handle's state. Each query is reported to the engine first and then answered from the garage. A
// handle made from an address has no engine: it reports nothing, counts zero and counts as null. A
// handle with an engine can be flagged null as well, and its calls are still reported.
template <typename T>
ArrayWrapper<T>::ArrayWrapper(std::uintptr_t) : state(std::make_unique<State>(State{nullptr, true, {}})) {}

template <typename T>
ArrayWrapper<T>::ArrayWrapper(std::unique_ptr<State> handleState) : state(std::move(handleState)) {}

template <typename T>
ArrayWrapper<T>::ArrayWrapper(const ArrayWrapper& other) : state(std::make_unique<State>(*other.state)) {}

template <typename T>
ArrayWrapper<T>& ArrayWrapper<T>::operator=(ArrayWrapper other) {
    // The parameter is already a copy, so swapping makes self-assignment harmless, and the old
    // state goes away with the parameter.
    state.swap(other.state);
    return *this;
}

template <typename T>
ArrayWrapper<T>::~ArrayWrapper() = default;

template <typename T>
int ArrayWrapper<T>::Count() {
    if (!state->engine) {
        return 0;
    }
    state->engine->gameFunctionCalled("ArrayWrapper<LoadoutSetWrapper>::Count");
    return state->null ? 0 : state->engine->game.garage.count();
}

template <typename T>
T ArrayWrapper<T>::Get(int index) {
    if (!state->engine) {
        return T(0);
    }
    sandbox::Engine& engine = *state->engine;
    engine.gameFunctionCalled("ArrayWrapper<LoadoutSetWrapper>::Get", std::to_string(index));
    if (state->null) {
        return T::State::handle(engine, std::nullopt);
    }
    // The index is passed on without a range check here; presetAt decides what an index outside
    // the list gives.
    return T::State::handle(engine, engine.game.garage.presetAt(index));
}

template <typename T>
bool ArrayWrapper<T>::IsNull() {
    if (state->engine) {
        state->engine->gameFunctionCalled("ArrayWrapper<LoadoutSetWrapper>::IsNull");
    }
    return !state->engine || state->null;
}

// The member definitions are in this source file, so other source files can link only against the
// element type instantiated here.
template class ArrayWrapper<LoadoutSetWrapper>;
