// CVarManagerWrapper: one plug-in's view of the sandbox console. Everything it
// registers carries the plug-in's owner id.
#include "CVarManagerWrapper.h"

#include <utility>

#include "Engine.h"
#include "WrapperState.h"

CVarManagerWrapper::CVarManagerWrapper(Registrar* owningRegistrar) : registrar(owningRegistrar) {}

CVarManagerWrapper::~CVarManagerWrapper() {
    delete registrar;
}

CVarWrapper CVarManagerWrapper::registerCvar(std::string name, std::string defaultValue, std::string description,
                                             bool /*searchable*/, bool hasMin, float min, bool hasMax, float max,
                                             bool /*saveToConfig*/) {
    sandbox::Console& console = registrar->engine->console;
    sandbox::ConsoleVariable variable;
    variable.owner = registrar->owner;
    variable.name = name;
    variable.defaultValue = std::move(defaultValue);
    variable.description = std::move(description);
    variable.hasMin = hasMin;
    variable.min = min;
    variable.hasMax = hasMax;
    variable.max = max;
    const std::shared_ptr<sandbox::ConsoleVariable> registered = console.addVariable(std::move(variable));
    if (!registered) {
        console.print("Cannot register console variable " + name + ": a command has that name");
    }
    return sandbox::variableHandle(registered, console, registrar->owner);
}

void CVarManagerWrapper::registerNotifier(std::string name, std::function<void(std::vector<std::string>)> notifier,
                                          std::string description, unsigned char /*permissions*/) {
    sandbox::Console& console = registrar->engine->console;
    const bool added = console.addCommand(
        registrar->owner, name, std::move(description),
        [notifier = std::move(notifier)](const sandbox::Statement& statement) { notifier(statement.words); });
    if (!added) {
        console.print("Cannot register command " + name + ": the name is taken");
    }
}

void CVarManagerWrapper::executeCommand(std::string command, bool /*log*/) {
    registrar->engine->console.execute(command);
}

void CVarManagerWrapper::log(std::string text) {
    registrar->engine->console.print(text);
}

CVarWrapper CVarManagerWrapper::getCvar(std::string name) {
    sandbox::Console& console = registrar->engine->console;
    return sandbox::variableHandle(console.findVariable(name), console, registrar->owner);
}
