// CVarManagerWrapper: one plug-in's view of the sandbox console. Everything it
// registers carries the plug-in's owner id.
#include "host/CVarManagerWrapper.h"

#include <utility>

#include "sandbox/pluginsdk/Engine.h"
#include "sandbox/pluginsdk/WrapperState.h"

// Turns a plug-in's calls into operations on the engine's console. Each call is recorded in
// hostCalls and then forwarded, together with the owner id where something is registered or a
// variable handle is made. That id is what Console::dropRegistrations later matches to remove the
// plug-in's commands, variables and listeners. The engine is held by plain pointer, so it must
// outlive the handle. A name clash is reported as a console line, not as an exception.
std::shared_ptr<CVarManagerWrapper> CVarManagerWrapper::State::handle(sandbox::Engine& engine, sandbox::OwnerId owner) {
    return std::shared_ptr<CVarManagerWrapper>(new CVarManagerWrapper(std::make_unique<State>(State{&engine, owner})));
}

CVarManagerWrapper::CVarManagerWrapper(std::unique_ptr<State> handleState) : state(std::move(handleState)) {}

CVarManagerWrapper::~CVarManagerWrapper() = default;

CVarWrapper CVarManagerWrapper::registerCvar(std::string name, std::string defaultValue, std::string description,
                                             bool /*searchable*/, bool hasMin, float min, bool hasMax, float max,
                                             bool /*saveToConfig*/) {
    state->engine->console.hostCalls.record("registerCvar", name);
    sandbox::Console& console = state->engine->console;
    sandbox::ConsoleVariable variable;
    variable.owner = state->owner;
    // Copied, not moved, because the refusal message below still needs the name.
    variable.name = name;
    variable.defaultValue = std::move(defaultValue);
    variable.description = std::move(description);
    variable.hasMin = hasMin;
    variable.min = min;
    variable.hasMax = hasMax;
    variable.max = max;
    // When the variable already exists, that one comes back as it is, and the default, description
    // and bounds given here are dropped.
    const std::shared_ptr<sandbox::ConsoleVariable> registered = console.addVariable(std::move(variable));
    if (!registered) {
        console.print("Cannot register console variable " + name + ": the name is taken");
    }
    // After a refusal registered is null, so the caller gets a handle whose IsNull is true.
    return CVarWrapper::State::handle(registered, console, state->owner);
}

void CVarManagerWrapper::registerNotifier(std::string name, std::function<void(std::vector<std::string>)> notifier,
                                          std::string description, unsigned char /*permissions*/) {
    state->engine->console.hostCalls.record("registerNotifier", name);
    sandbox::Console& console = state->engine->console;
    // The notifier receives all the words of the statement, with the command's own name as the
    // first.
    const bool added = console.addCommand(
        state->owner, name, std::move(description),
        [notifier = std::move(notifier)](const sandbox::Statement& statement) { notifier(statement.words); });
    if (!added) {
        console.print("Cannot register command " + name + ": the name is taken");
    }
}

void CVarManagerWrapper::registerNotifier(std::string name, void (*notifier)(std::vector<std::string>),
                                          std::string description, unsigned char permissions) {
    // Recording is left to the other overload, so the call is logged once. A null function pointer
    // becomes an empty std::function: the name is registered, and running the command throws,
    // which Console::runCallback prints as a failure.
    registerNotifier(std::move(name), std::function<void(std::vector<std::string>)>(notifier), std::move(description),
                     permissions);
}

void CVarManagerWrapper::executeCommand(std::string command, bool /*log*/) {
    state->engine->console.hostCalls.record("executeCommand", command);
    // Runs on the calling thread, so the command's handler and the change callbacks it sets off
    // have finished when this returns.
    state->engine->console.execute(command);
}

void CVarManagerWrapper::log(std::string text) {
    state->engine->console.hostCalls.record("log", text);
    state->engine->console.print(text);
}

CVarWrapper CVarManagerWrapper::getCvar(std::string name) {
    state->engine->console.hostCalls.record("getCvar", name);
    sandbox::Console& console = state->engine->console;
    // The handle carries the asking plug-in's id, not that of the variable's owner, so listeners
    // added through it go when the asking plug-in's registrations are dropped. An unknown name
    // gives a null handle.
    return CVarWrapper::State::handle(console.findVariable(name), console, state->owner);
}
