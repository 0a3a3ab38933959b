// The sandbox's game console: commands and console variables by name, the
// output lines, and the one path every line takes, typed or executed by a plug-in.
// Any thread may use it: its data is behind its own locks, which are never held
// while a plug-in's callback runs.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sandbox/pluginsdk/ConsoleLine.h"
#include "sandbox/pluginsdk/ConsoleVariable.h"
#include "sandbox/pluginsdk/HostCallLog.h"
#include "host/SdkExport.h"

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
    // A copy: another thread may print meanwhile.
    std::vector<std::string> output() const;
    void clearOutput();
    // Called with each line as it is printed, on the printing thread, one line at a time.
    void setOutputListener(OutputListener listener);

    // False when the name is already a command or a variable.
    bool addCommand(OwnerId owner, const std::string& name, std::string description, CommandHandler handler);
    // The variable of that name: the existing one, or a new one made from `variable`;
    // null when the name belongs to a command, or to one of the game's own variables
    // and a plug-in asks. A new variable starts at its saved value if it has one,
    // else at its default; no change callback runs for either.
    std::shared_ptr<ConsoleVariable> addVariable(ConsoleVariable variable);
    // The value a variable of that name gets whenever it is registered from now on,
    // as a game restores its saved settings. It is stored by the variable's rules
    // (bounds, numbers only) then; one line when they refuse it.
    void setSavedValue(const std::string& name, std::string value);
    std::shared_ptr<ConsoleVariable> findVariable(const std::string& name) const;
    // The change callbacks run on the calling thread, after the value is stored.
    void setVariable(const std::shared_ptr<ConsoleVariable>& variable, const std::string& text);
    std::string valueOf(const ConsoleVariable& variable) const;
    void addChangeListener(ConsoleVariable& variable, ChangeListener listener);

    // A change on cue, for a test to land a change at an exact point of a plug-in's
    // work, as another thread's change could land there: right after the `read`-th
    // read of the variable's value (getBoolValue, getIntValue, getFloatValue,
    // getStringValue through any plug-in's handle; 1 is the next read), the
    // variable of that name is set to `value` on the reading thread, before the
    // read returns, through setVariable, so its change callbacks run there as for
    // any change. Reads are counted by name from the call on, so a cue given before
    // the plug-in registers the variable lands in its registration's reads. Each
    // cue counts on its own and lands once.
    void setValueAfterRead(const std::string& name, int read, std::string value);
    // The cues whose read has not come yet.
    std::size_t readCuesWaiting() const;
    // Called by a handle after each read of the variable's value: lands the cues due.
    void noteValueRead(const std::shared_ptr<ConsoleVariable>& variable);

    // Forgets every command, variable and change callback the owner made.
    void dropRegistrations(OwnerId owner);

    // Registered command and variable names, sorted.
    std::vector<std::string> names() const;

    // Runs a registered callback. A plug-in's exception ends up as one line instead
    // of ending the sandbox, and while a plug-in's call runs, no plug-in may be
    // loaded or unloaded underneath it by a call on the same thread.
    bool runCallback(OwnerId owner, const std::string& what, const std::function<void()>& call);
    // Whether this thread is inside a plug-in's call. Per thread: a page drawn on
    // the render thread does not stop the game thread from unloading its plug-in.
    static bool insidePluginCall();

    // Counts this thread as inside a plug-in's call while it lives.
    class PLUGINSDK_API PluginCallScope {
    public:
        PluginCallScope();
        ~PluginCallScope();
        PluginCallScope(const PluginCallScope&) = delete;
        PluginCallScope& operator=(const PluginCallScope&) = delete;
    };

    // Every call a plug-in made through its console, game and variable handles.
    HostCallLog hostCalls;

private:
    void runStatement(const Statement& statement);
    void printHelp();

    // Commands, variables (their values and listeners too) and saved values.
    mutable std::mutex registry;
    std::map<std::string, ConsoleCommand> commands;
    std::map<std::string, std::shared_ptr<ConsoleVariable>> variables;
    std::map<std::string, std::string> savedValues;
    struct ReadCue {
        std::string name;
        int readsLeft;
        std::string value;
    };
    std::vector<ReadCue> readCues; // in the order given
    // The output and its listener: a line is stored and handed on in one step, so
    // the listener sees the lines in their order.
    mutable std::mutex outputLock;
    std::vector<std::string> outputLines;
    OutputListener outputListener;
};

} // namespace sandbox
