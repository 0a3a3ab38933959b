// The caller of a game event. A host value type: the object's address, then the
// host's own state; copied and destroyed only through pluginsdk, which counts the
// live handles.
#pragma once

#include <cstdint>
#include <memory>

#include "host/ObjectWrapper.h"
#include "host/SdkExport.h"

class PLUGINSDK_API ActorWrapper : public ObjectWrapper {
public:
    struct State;

    ActorWrapper(std::uintptr_t memoryAddress);
    ActorWrapper(const ActorWrapper& other);
    ActorWrapper& operator=(ActorWrapper other);
    ~ActorWrapper();

private:
    std::unique_ptr<State> state;
};

// The base first, then the state: the loader's library reads these bytes.
static_assert(sizeof(ActorWrapper) == 16);
