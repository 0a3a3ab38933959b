// The console: dispatching statements, variables and their callbacks, output.
#include "sandbox/pluginsdk/Console.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "sandbox/pluginsdk/WrapperState.h"

namespace sandbox {

namespace {
// Runs console lines: each statement is looked up among the commands, then among the variables,
// and ends in a handler call, a printed value or a stored one. Registrations and values are
// guarded by registry, the output by outputLock. Methods copy what they need under registry and
// release it before they print or call back, because callbacks may enter the console again.
// Handlers and listeners go through runCallback, which contains their exceptions and keeps this
// per-thread count of plug-in calls.
thread_local int pluginCallDepth = 0;
}

Console::PluginCallScope::PluginCallScope() {
    // A count and not a flag, because calls nest: a plug-in's command that executes another
    // plug-in command raises it to 2, and the inner return must leave 1.
    ++pluginCallDepth;
}

Console::PluginCallScope::~PluginCallScope() {
    --pluginCallDepth;
}

bool Console::insidePluginCall() {
    return pluginCallDepth > 0;
}

Console::Console() {
    // Owned by the sandbox, so dropping a plug-in's registrations leaves it in place.
    addCommand(kSandboxOwner, "help", "List the commands and console variables",
               [this](const Statement&) { printHelp(); });
}

void Console::execute(const std::string& line) {
    for (const std::string& rawStatement : splitStatements(line)) {
        // Each statement finishes before the next is looked up, so a later one can use what an
        // earlier one registered.
        runStatement(parseStatement(rawStatement));
    }
}

void Console::runStatement(const Statement& statement) {
    if (statement.words.empty()) {
        return;
    }
    const std::string& name = statement.words[0];

    std::unique_lock<std::mutex> lock(registry);
    const auto command = commands.find(name);
    if (command != commands.end()) {
        // A copy, so the command may change the registrations while it runs.
        const ConsoleCommand called = command->second;
        // The mutex is not recursive: a handler that registers, reads or executes anything would
        // deadlock if it were still held.
        lock.unlock();
        runCallback(called.owner, name, [&] { called.handler(statement); });
        return;
    }
    const auto found = variables.find(name);
    // The shared pointer keeps the variable alive after the unlock, even if another thread drops
    // it from the map meanwhile.
    const std::shared_ptr<ConsoleVariable> variable = found == variables.end() ? nullptr : found->second;
    const std::string value = variable ? variable->value : std::string();
    lock.unlock();

    if (!variable) {
        print("Unknown command: " + name);
    } else if (variable->takeLine) {
        // Such a variable gets the whole statement, even a bare name, and neither the printing nor
        // the setting below applies to it.
        runCallback(variable->owner, name, [&] { variable->takeLine(statement); });
    } else if (statement.words.size() == 1) {
        print(name + " = " + value);
    } else {
        // Only the first word after the name counts: "name 1 2" sets 1.
        setVariable(variable, statement.words[1]);
    }
}

void Console::print(const std::string& line) {
    const std::lock_guard<std::mutex> lock(outputLock);
    outputLines.push_back(line);
    if (outputListener) {
        // Called with outputLock held, so a listener must not print, read or clear the output, or
        // replace the listener on this console: it would wait for itself.
        outputListener(line);
    }
}

std::vector<std::string> Console::output() const {
    const std::lock_guard<std::mutex> lock(outputLock);
    return outputLines;
}

void Console::clearOutput() {
    const std::lock_guard<std::mutex> lock(outputLock);
    outputLines.clear();
}

void Console::setOutputListener(OutputListener listener) {
    const std::lock_guard<std::mutex> lock(outputLock);
    outputListener = std::move(listener);
}

void Console::setSavedValue(const std::string& name, std::string value) {
    const std::lock_guard<std::mutex> lock(registry);
    // Replaces an earlier saved value of that name. A variable already registered keeps its
    // current value.
    savedValues[name] = std::move(value);
}

bool Console::addCommand(OwnerId owner, const std::string& name, std::string description, CommandHandler handler) {
    const std::lock_guard<std::mutex> lock(registry);
    // Commands and variables share one set of names, so a statement's first word has one meaning.
    if (commands.count(name) != 0 || variables.count(name) != 0) {
        return false;
    }
    commands[name] = ConsoleCommand{owner, std::move(description), std::move(handler)};
    return true;
}

std::shared_ptr<ConsoleVariable> Console::addVariable(ConsoleVariable variable) {
    std::unique_lock<std::mutex> lock(registry);
    if (commands.count(variable.name) != 0) {
        return nullptr;
    }
    const auto existing = variables.find(variable.name);
    if (existing != variables.end()) {
        // A plug-in may share a variable of its own or of another plug-in, but not one of the
        // sandbox's. The first owner stays the owner, so dropping that owner removes the variable
        // for everyone who shares it.
        const bool gameOwnsIt = existing->second->owner == kSandboxOwner && variable.owner != kSandboxOwner;
        return gameOwnsIt ? nullptr : existing->second;
    }
    // A default that the variable's rules refuse is kept as given, so registration does not fail
    // over it.
    variable.value = valueToStore(variable, variable.defaultValue).value_or(variable.defaultValue);
    std::string refusal;
    const auto saved = savedValues.find(variable.name);
    if (saved != savedValues.end()) {
        if (const std::optional<std::string> stored = valueToStore(variable, saved->second)) {
            variable.value = *stored;
        } else {
            // Kept for later, since print calls the output listener and registry is still held
            // here. The variable then stays at its default.
            refusal = "Saved value of " + variable.name + " not restored: " + saved->second + " (a number is expected)";
        }
    }
    auto created = std::make_shared<ConsoleVariable>(std::move(variable));
    // Entered in the map only once its value is settled, so no other thread can find it half set
    // up.
    variables[created->name] = created;
    lock.unlock();
    if (!refusal.empty()) {
        print(refusal);
    }
    return created;
}

std::shared_ptr<ConsoleVariable> Console::findVariable(const std::string& name) const {
    const std::lock_guard<std::mutex> lock(registry);
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second;
}

std::string Console::valueOf(const ConsoleVariable& variable) const {
    const std::lock_guard<std::mutex> lock(registry);
    // The lock matters even for this short read, because another thread may be replacing the
    // string.
    return variable.value;
}

void Console::addChangeListener(ConsoleVariable& variable, ChangeListener listener) {
    const std::lock_guard<std::mutex> lock(registry);
    variable.listeners.push_back(std::move(listener));
}

void Console::setVariable(const std::shared_ptr<ConsoleVariable>& variable, const std::string& text) {
    std::unique_lock<std::mutex> lock(registry);
    const std::optional<std::string> stored = valueToStore(*variable, text);
    if (!stored) {
        lock.unlock();
        print("Invalid value for " + variable->name + ": " + text + " (a number is expected)");
        return;
    }
    // Compares the form to be stored, not the text given: input that the rules turn into the
    // current value runs no callbacks.
    if (*stored == variable->value) {
        return;
    }
    const std::string oldValue = std::exchange(variable->value, *stored);
    // A copy, so callbacks may add listeners; those miss this change. A callback may also set the
    // variable again: if A becomes B and the first listener sets C, the second hears of B to C
    // first and then gets old value A while the variable reads C.
    const std::vector<ChangeListener> listeners = variable->listeners;
    lock.unlock();
    for (const ChangeListener& listener : listeners) {
        runCallback(listener.owner, variable->name + " change callback",
                    [&] { listener.callback(oldValue, CVarWrapper::State::handle(variable, *this, listener.owner)); });
    }
}

void Console::setValueAfterRead(const std::string& name, int read, std::string value) {
    const std::lock_guard<std::mutex> lock(registry);
    readCues.push_back(ReadCue{name, read, std::move(value)});
}

std::size_t Console::readCuesWaiting() const {
    const std::lock_guard<std::mutex> lock(registry);
    return readCues.size();
}

void Console::noteValueRead(const std::shared_ptr<ConsoleVariable>& variable) {
    std::vector<std::string> due;
    {
        const std::lock_guard<std::mutex> lock(registry);
        for (auto cue = readCues.begin(); cue != readCues.end();) {
            // The name is tested first, so reads of other variables do not count down. A cue given
            // with 2 drops to 1 and waits, then reaches 0 at the second read and lands; 0 or less
            // lands at the next read, like 1.
            if (cue->name == variable->name && --cue->readsLeft <= 0) {
                due.push_back(std::move(cue->value));
                // Removed before its value is set, so reads made by the change callbacks cannot
                // land it twice.
                cue = readCues.erase(cue);
            } else {
                ++cue;
            }
        }
    }
    // Without the lock: the change callbacks may read the variable again.
    for (const std::string& value : due) {
        setVariable(variable, value);
    }
}

void Console::dropRegistrations(OwnerId owner) {
    const std::lock_guard<std::mutex> lock(registry);
    for (auto command = commands.begin(); command != commands.end();) {
        if (command->second.owner == owner) {
            command = commands.erase(command);
        } else {
            ++command;
        }
    }
    for (auto variable = variables.begin(); variable != variables.end();) {
        if (variable->second->owner == owner) {
            // Handles hold the variable weakly, so they turn null once the last shared pointer to
            // it is gone.
            variable = variables.erase(variable);
            continue;
        }
        // The owner's listeners on variables that stay must go as well, or a later change would
        // call into the plug-in.
        dropOwnedBy(variable->second->listeners, owner);
        ++variable;
    }
}

std::vector<std::string> Console::names() const {
    const std::lock_guard<std::mutex> lock(registry);
    std::vector<std::string> all;
    for (const auto& command : commands) {
        all.push_back(command.first);
    }
    for (const auto& variable : variables) {
        all.push_back(variable.first);
    }
    // Each map is in order by itself, but the two lists joined are not.
    std::sort(all.begin(), all.end());
    return all;
}

// False means the call threw, and the failure has already been printed. The sandbox's own
// callbacks get the same protection without counting as plug-in calls.
bool Console::runCallback(OwnerId owner, const std::string& what, const std::function<void()>& call) {
    const bool fromPlugin = owner != kSandboxOwner;
    if (fromPlugin) {
        ++pluginCallDepth;
    }
    bool completed = false;
    try {
        call();
        completed = true;
    } catch (const std::exception& error) {
        print(what + " failed: " + error.what());
    } catch (...) {
        print(what + " failed");
    }
    if (fromPlugin) {
        // Reached after a caught exception too, so a failed callback does not leave the thread
        // marked as inside a plug-in.
        --pluginCallDepth;
    }
    return completed;
}

void Console::printHelp() {
    // Collected under the lock and printed after it, because the output listener may use the
    // registry. The list is therefore one consistent moment, even if registrations change while it
    // prints.
    std::vector<std::string> lines;
    {
        const std::lock_guard<std::mutex> lock(registry);
        for (const auto& command : commands) {
            lines.push_back(command.first + " - " + command.second.description);
        }
        for (const auto& variable : variables) {
            lines.push_back(variable.first + " = " + variable.second->value + " - " + variable.second->description);
        }
    }
    for (const std::string& line : lines) {
        print(line);
    }
}

} // namespace sandbox
