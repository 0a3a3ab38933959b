// A sandbox host in a fresh data folder and the plug-in library it loads: the
// built Gorvane unless another is named. Run console lines, get what they printed,
// find the binding file. The test suites' fixtures, the console fuzz target and
// the soak build on it, each adding what only it needs.
// A library makes one plugin object per process: one session has it loaded at a time.
// When a session ends it unloads the plug-in, and reports a fault if a game
// function was called off the game thread during it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/PluginFields.h"
#include "sandbox/program/PluginHost.h"
#include "tests/support/TempFolder.h"

// How a session's end reports a fault. Unset, the fault goes to standard error
// and the process aborts, as a fuzz target reports a crash; the suites set a
// GoogleTest failure (GoogleTestSessionFaults.cpp).
using SessionFaultReporter = void (*)(const std::string& fault);
void setSessionFaultReporter(SessionFaultReporter reporter);

struct SandboxSession {
    explicit SandboxSession(std::filesystem::path pluginLibrary = GORVANE_PLUGIN_PATH,
                            const std::filesystem::path& folderParent = std::filesystem::temp_directory_path(),
                            sandbox::ItemModPresence itemModPresence = sandbox::ItemModPresence::Registered);
    ~SandboxSession();
    SandboxSession(const SandboxSession&) = delete;
    SandboxSession& operator=(const SandboxSession&) = delete;

    // Loads the library, then forgets what loading printed and sent to the game,
    // so the caller sees only what its own lines do. Throws std::runtime_error with
    // the host's reason when the library does not load. A caller that checks what
    // loading itself does calls host.loadPlugin(library).
    void load();

    // Runs console lines as typed at the console and returns what they printed.
    std::vector<std::string> run(const std::vector<std::string>& lines);

    // Waits until the game thread has run everything handed to it so far, such as
    // the read of the garage a load hands over.
    void settle();

    std::filesystem::path bindingFile() const { return folder.path() / "preset_bindings.cfg"; }

    // The loaded plug-in object's fields, to read what only the panel shows, and
    // to set them. The host hands out the settings-window base; behind it is a
    // Gorvane when the library is Gorvane's.
    PluginFields plugin() { return fieldsOf(host.settingsWindow()); }
    void setPlugin(const PluginFields& fields) { setFields(host.settingsWindow(), fields); }

    std::filesystem::path library;
    TempFolder folder;
    sandbox::PluginHost host;
};
