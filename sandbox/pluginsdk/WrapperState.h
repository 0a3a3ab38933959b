// What stands behind the host's opaque handles in the sandbox, and the count of
// live value handles. Internal to pluginsdk. The wrappers' constructors are
// private, as a plug-in never makes one: each State below makes its wrapper.
#pragma once

#include <memory>

#include "host/ActorWrapper.h"
#include "host/ArrayWrapper.h"
#include "host/CVarManagerWrapper.h"
#include "host/CVarWrapper.h"
#include "sandbox/pluginsdk/ConsoleVariable.h"
#include "host/GameWrapper.h"
#include "sandbox/pluginsdk/Garage.h"
#include "host/LoadoutSaveWrapper.h"
#include "host/LoadoutSetWrapper.h"

namespace sandbox {

class Console;
class Engine;

void countWrapperCreated();
void countWrapperDestroyed();

// One value handle in the live count, from when it is made or copied until it
// is destroyed.
struct CountedHandle {
    CountedHandle() { countWrapperCreated(); }
    CountedHandle(const CountedHandle&) { countWrapperCreated(); }
    CountedHandle& operator=(const CountedHandle&) = delete;
    ~CountedHandle() { countWrapperDestroyed(); }
};

} // namespace sandbox

// A handle may outlive its variable (the plug-in that made it was unloaded), so it
// refers to it weakly and acts as a null handle from then on. Change callbacks
// added through it belong to the handle's owner.
struct CVarWrapper::State {
    std::weak_ptr<sandbox::ConsoleVariable> variable;
    sandbox::Console* console;
    sandbox::OwnerId owner;
    sandbox::CountedHandle counted;

    static CVarWrapper handle(const std::shared_ptr<sandbox::ConsoleVariable>& variable, sandbox::Console& console,
                              sandbox::OwnerId owner);
};

// The sandbox knows nothing of the caller beyond its address.
struct ActorWrapper::State {
    sandbox::CountedHandle counted;
};

struct CVarManagerWrapper::State {
    sandbox::Engine* engine;
    sandbox::OwnerId owner;

    static std::shared_ptr<CVarManagerWrapper> handle(sandbox::Engine& engine, sandbox::OwnerId owner);
};

struct GameWrapper::State {
    sandbox::Engine* engine;
    sandbox::OwnerId owner;

    static std::shared_ptr<GameWrapper> handle(sandbox::Engine& engine, sandbox::OwnerId owner);
};

// The garage's handles read the game through the engine, which checks the thread
// of every call. One made from an address alone has no engine behind it: it
// reads as null and its calls are not checked.
struct LoadoutSaveWrapper::State {
    sandbox::Engine* engine;
    sandbox::CountedHandle counted;

    // The player's loadout save, or a null one.
    static LoadoutSaveWrapper handle(sandbox::Engine& engine, bool null);
};

// A preset's handle holds its preset's id as its address: unique, never 0.
struct LoadoutSetWrapper::State {
    sandbox::Engine* engine;
    sandbox::CountedHandle counted;

    // The preset's handle, or a null one for a null preset or none.
    static LoadoutSetWrapper handle(sandbox::Engine& engine, const std::optional<sandbox::GaragePreset>& preset);
};

template <typename T>
struct ArrayWrapper<T>::State {
    sandbox::Engine* engine;
    bool null;
    sandbox::CountedHandle counted;

    static ArrayWrapper<T> handle(sandbox::Engine& engine, bool null) {
        return ArrayWrapper<T>(std::make_unique<State>(State{&engine, null, {}}));
    }
};
