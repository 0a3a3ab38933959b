// One garage preset (a loadout set) as a plug-in sees it. A host value type: the
// object's address, then the host's own state; copied and destroyed only through
// pluginsdk. Its calls are game functions: the game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/ObjectWrapper.h"
#include "host/SdkExport.h"

class PLUGINSDK_API LoadoutSetWrapper : public ObjectWrapper {
public:
    struct State; // the host's side; it makes the handles

    LoadoutSetWrapper(std::uintptr_t memoryAddress);
    LoadoutSetWrapper(const LoadoutSetWrapper& other);
    LoadoutSetWrapper& operator=(LoadoutSetWrapper other);
    ~LoadoutSetWrapper();

    bool IsNull() const;
    // The player's text: any bytes, possibly empty, possibly another preset's too.
    std::string GetName() const;

private:
    explicit LoadoutSetWrapper(std::unique_ptr<State> handleState);

    std::unique_ptr<State> state;
};

// The base first, then the state: the loader's library reads these bytes.
static_assert(sizeof(LoadoutSetWrapper) == 16);
