// Feeding console lines to the host: from -c and --script, from standard input,
// or typed at a terminal with line editing, history and name completion.
#pragma once

#include <vector>

#include "sandbox/program/PluginHost.h"
#include "sandbox/program/ProgramOptions.h"

namespace sandbox {

// Runs each action in order, with `echo` printing each line after "> " first; the
// exit code: non-zero when a script cannot be read.
int runScriptedActions(PluginHost& host, const std::vector<ScriptedAction>& actions, bool echo);

// Reads lines until end of input, or until the line "quit" or "exit".
void runConsole(PluginHost& host);

} // namespace sandbox
