// What stands behind the host's opaque handles in the sandbox, and the count of
// live value handles. Internal to pluginsdk. The wrappers' constructors are
// private, as a plug-in never makes one: each State below makes its wrapper.
#pragma once

#include <memory>

#include "host/ActorWrapper.h"
#include "host/CVarManagerWrapper.h"
#include "host/CVarWrapper.h"
#include "sandbox/pluginsdk/ConsoleVariable.h"
#include "host/GameWrapper.h"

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
