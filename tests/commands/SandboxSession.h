// A sandbox host with Gorvane loaded from its built library, in a fresh data folder.
// The library makes one plugin object per process: one session is loaded at a time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Gorvane.h"
#include "PluginHost.h"
#include "TempFolder.h"

struct SandboxSession {
    TempFolder folder;
    sandbox::PluginHost host{folder.path()};

    std::filesystem::path bindingFile() const { return folder.path() / "preset_bindings.cfg"; }

    // Loads the plug-in, then forgets the start-up output so tests see only their own.
    void load() {
        ASSERT_TRUE(host.loadPlugin(GORVANE_PLUGIN_PATH));
        host.clearConsoleOutput();
        host.clearGameCommands();
    }

    // Runs console lines and returns what they wrote to the console.
    std::vector<std::string> run(const std::vector<std::string>& lines) {
        host.clearConsoleOutput();
        for (const std::string& line : lines) {
            host.execute(line);
        }
        return host.consoleOutput();
    }

    // The loaded plug-in object, to read fields that only the panel shows.
    // The host hands out the settings-window base; the object behind it is a Gorvane.
    Gorvane& plugin() { return *static_cast<Gorvane*>(host.settingsWindow()); }
};
