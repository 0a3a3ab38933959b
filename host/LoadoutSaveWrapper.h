// The player's saved loadouts: the garage's presets in order and the equipped
// one. A host value type: the object's address, then the host's own state;
// copied and destroyed only through pluginsdk. Its calls are game functions: the
// game thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "host/ArrayWrapper.h"
#include "host/LoadoutSetWrapper.h"
#include "host/ObjectWrapper.h"
#include "host/SdkExport.h"

class PLUGINSDK_API LoadoutSaveWrapper : public ObjectWrapper {
public:
    struct State; // the host's side; it makes the handles

    LoadoutSaveWrapper(std::uintptr_t memoryAddress);
    LoadoutSaveWrapper(const LoadoutSaveWrapper& other);
    LoadoutSaveWrapper& operator=(LoadoutSaveWrapper other);
    ~LoadoutSaveWrapper();

    bool IsNull() const;
    // The presets in the garage's order.
    ArrayWrapper<LoadoutSetWrapper> GetPresets() const;
    LoadoutSetWrapper GetEquippedLoadout() const;
    // The preset's position in GetPresets(); -1 when it is none of them.
    int GetIndex(const LoadoutSetWrapper& loadout) const;

private:
    explicit LoadoutSaveWrapper(std::unique_ptr<State> handleState);

    std::unique_ptr<State> state;
};

// The base first, then the state: the loader's library reads these bytes.
static_assert(sizeof(LoadoutSaveWrapper) == 16);
