// The base of every game object a host hands out: the object's address in the
// game. A plain value, copied and destroyed without pluginsdk's help; marked as
// pluginsdk's like the classes built on it, though it has nothing to import.
#pragma once

#include <cstdint>
#include <type_traits>

#include "host/SdkExport.h"

class PLUGINSDK_API ObjectWrapper {
public:
    std::uintptr_t memory_address;
};

static_assert(sizeof(ObjectWrapper) == 8);
static_assert(std::is_trivially_copyable_v<ObjectWrapper> && std::is_trivially_destructible_v<ObjectWrapper>);
