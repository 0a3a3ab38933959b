// A game array as a plug-in sees it: a handle to the loader's state, no base. The
// loader's library instantiates and exports it for the element types it offers;
// the one declared here is the garage's presets. Its calls are game functions:
// the game thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "host/LoadoutSetWrapper.h"
#include "host/SdkExport.h"

// Marked as pluginsdk's as a whole: its one instantiation is pluginsdk's.
template <typename T>
class PLUGINSDK_API ArrayWrapper {
public:
    struct State; // the host's side; it makes the handles

    ArrayWrapper(std::uintptr_t memoryAddress);
    ArrayWrapper(const ArrayWrapper& other);
    ArrayWrapper& operator=(ArrayWrapper other);
    ~ArrayWrapper();

    int Count();
    // A null element for an index outside the array.
    T Get(int index);
    bool IsNull();

protected:
    std::unique_ptr<State> state;

private:
    explicit ArrayWrapper(std::unique_ptr<State> handleState);
};

// Instantiated by pluginsdk, whose own build has only that definition; every
// other module imports its members.
#if !defined(PLUGINSDK_BUILD)
extern template class ArrayWrapper<LoadoutSetWrapper>;
#endif

static_assert(sizeof(ArrayWrapper<LoadoutSetWrapper>) == 8);
