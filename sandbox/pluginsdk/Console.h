// The sandbox's game console: commands and console variables by name, the
// output lines, and the one path every line takes, typed or executed by a plug-in.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ConsoleLine.h"
#include "ConsoleVariable.h"
#include "HostCallLog.h"
#include "SdkExport.h"

namespace sandbox {

using CommandHandler = std::function<void(const Statement&)>;
using OutputListener = std::function<void(const std::string&)>;

struct ConsoleCommand {
    OwnerId owner;
    std::string description;
    CommandHandler handler;
};

class PLUGINSDK_API Console {
public:
    Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void execute(const std::string& line);

    void print(const std::string& line);
    const std::vector<std::string>& output() const { return outputLines; }
    void clearOutput() { outputLines.clear(); }
    void setOutputListener(OutputListener listener) { outputListener = std::move(listener); }

    // False when the name is already a command or a variable.
    bool addCommand(OwnerId owner, const std::string& name, std::string description, CommandHandler handler);
    // The variable of that name: the existing one, or a new one made from `variable`;
    // null when the name belongs to a command. A new variable starts at its saved
    // value if it has one, else at its default; no change callback runs for either.
    std::shared_ptr<ConsoleVariable> addVariable(ConsoleVariable variable);
    // The value a variable of that name gets whenever it is registered from now on,
    // as a game restores its saved settings. It is stored by the variable's rules
    // (bounds, numbers only) then; one line when they refuse it.
    void setSavedValue(const std::string& name, std::string value) { savedValues[name] = std::move(value); }
    std::shared_ptr<ConsoleVariable> findVariable(const std::string& name) const;
    void setVariable(const std::shared_ptr<ConsoleVariable>& variable, const std::string& text);

    // Forgets every command, variable and change callback the owner made.
    void dropRegistrations(OwnerId owner);

    // Registered command and variable names, sorted.
    std::vector<std::string> names() const;

    // Runs a registered callback. A plug-in's exception ends up as one line instead
    // of ending the sandbox, and while a plug-in's call runs, no plug-in may be
    // loaded or unloaded underneath it.
    bool runCallback(OwnerId owner, const std::string& what, const std::function<void()>& call);
    bool insidePluginCall() const { return pluginCallDepth > 0; }

    // Every call a plug-in made through its console, game and variable handles.
    HostCallLog hostCalls;

private:
    void runStatement(const Statement& statement);
    void printHelp();

    std::map<std::string, ConsoleCommand> commands;
    std::map<std::string, std::shared_ptr<ConsoleVariable>> variables;
    std::map<std::string, std::string> savedValues;
    std::vector<std::string> outputLines;
    OutputListener outputListener;
    int pluginCallDepth = 0;
};

} // namespace sandbox
