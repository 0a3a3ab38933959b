// The command line of gorvane-sandbox.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sandbox {

// One -c line or one --script file, run in the order given.
struct ScriptedAction {
    enum Kind { ConsoleLine, ScriptFile } kind;
    std::string text;
};

// One --saved NAME=VALUE: a console variable's value as the game saved it.
struct SavedSetting {
    std::string name;
    std::string value;
};

// One --ui-step: an action on the drawn settings page before a screenshot, found
// by the text the page shows there.
struct UiStep {
    enum Action { Press, Hover } action;
    std::string text;  // the drawn text to act on
    std::string given; // the step as given, for messages
};

struct ProgramOptions {
    std::filesystem::path dataFolder;
    std::filesystem::path plugin;
    std::vector<ScriptedAction> actions; // none: an interactive console
    std::vector<SavedSetting> saved;     // in the order given; a later one of a name wins
    bool echo = false;                   // print each -c and script line before it runs
    bool window = false;                 // the window instead of the terminal console
    std::filesystem::path screenshot;    // empty: none taken
    std::vector<UiStep> uiSteps;         // before the screenshot, in the order given
    bool showUsage = false;
};

extern const char* const kProgramUsage;

// Fills `options` from the arguments after the program name; false with `error`
// set when they cannot be used. Folders left unnamed get their defaults.
bool parseProgramOptions(const std::vector<std::string>& arguments, ProgramOptions& options, std::string& error);

} // namespace sandbox
