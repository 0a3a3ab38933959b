// ActorWrapper: a counted handle to the caller of a game event.
#include "host/ActorWrapper.h"

#include <utility>

#include "sandbox/pluginsdk/WrapperState.h"

ActorWrapper::ActorWrapper(std::uintptr_t memoryAddress)
    : ObjectWrapper{memoryAddress}, state(std::make_unique<State>()) {}

ActorWrapper::ActorWrapper(const ActorWrapper& other)
    : ObjectWrapper(other), state(std::make_unique<State>(*other.state)) {}

ActorWrapper& ActorWrapper::operator=(ActorWrapper other) {
    memory_address = other.memory_address;
    state.swap(other.state);
    return *this;
}

ActorWrapper::~ActorWrapper() = default;
