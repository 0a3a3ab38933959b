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

struct ProgramOptions {
    std::filesystem::path dataFolder;
    std::filesystem::path plugin;
    std::vector<ScriptedAction> actions; // none: an interactive console
    std::vector<SavedSetting> saved;     // in the order given; a later one of a name wins
    bool echo = false;                   // print each -c and script line before it runs
    bool window = false;                 // the window instead of the terminal console
    std::filesystem::path screenshot;    // empty: none taken
    bool showUsage = false;
};

extern const char* const kProgramUsage;

// Fills `options` from the arguments after the program name; false with `error`
// set when they cannot be used. Folders left unnamed get their defaults.
bool parseProgramOptions(const std::vector<std::string>& arguments, ProgramOptions& options, std::string& error);

} // namespace sandbox
