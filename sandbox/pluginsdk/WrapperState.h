// What stands behind the host's opaque handles in the sandbox, and the count of
// live value handles. Internal to pluginsdk and the host that makes the handles.
#pragma once

#include <memory>

#include "CVarManagerWrapper.h"
#include "CVarWrapper.h"
#include "ConsoleVariable.h"
#include "GameWrapper.h"

namespace sandbox {
class Console;
class Engine;
} // namespace sandbox

// A handle may outlive its variable (the plug-in that made it was unloaded), so it
// refers to it weakly and acts as a null handle from then on. Change callbacks
// added through it belong to the handle's owner.
struct CVarWrapper::State {
    std::weak_ptr<sandbox::ConsoleVariable> variable;
    sandbox::Console* console;
    sandbox::OwnerId owner;
};

struct CVarManagerWrapper::Registrar {
    sandbox::Engine* engine;
    sandbox::OwnerId owner;
};

struct GameWrapper::Registrar {
    sandbox::Engine* engine;
    sandbox::OwnerId owner;
};

namespace sandbox {

CVarWrapper variableHandle(const std::shared_ptr<ConsoleVariable>& variable, Console& console, OwnerId owner);

void countWrapperCreated();
void countWrapperDestroyed();

} // namespace sandbox
