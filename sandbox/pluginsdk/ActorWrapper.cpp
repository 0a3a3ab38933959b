// ActorWrapper: a counted handle to the caller of a game event.
#include "ActorWrapper.h"

#include "WrapperState.h"

ActorWrapper::ActorWrapper(std::uintptr_t address) : memoryAddress(address) {
    sandbox::countWrapperCreated();
}

ActorWrapper::ActorWrapper(const ActorWrapper& other) : memoryAddress(other.memoryAddress) {
    sandbox::countWrapperCreated();
}

ActorWrapper& ActorWrapper::operator=(const ActorWrapper& other) = default;

ActorWrapper::~ActorWrapper() {
    sandbox::countWrapperDestroyed();
}
