// The caller of a game event. A host value type: copied and destroyed only
// through pluginsdk, which counts the live handles.
#pragma once

#include <cstdint>

#include "SdkExport.h"

class PLUGINSDK_API ActorWrapper {
public:
    explicit ActorWrapper(std::uintptr_t memoryAddress);
    ActorWrapper(const ActorWrapper& other);
    ActorWrapper& operator=(const ActorWrapper& other);
    ~ActorWrapper();

    std::uintptr_t memoryAddress;
};
