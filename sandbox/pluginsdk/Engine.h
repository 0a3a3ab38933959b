// Everything a host program needs from pluginsdk: the console, the game, the
// data folder, and a console and game handle for each plug-in it loads, so that
// all the plug-in registers can be dropped again when it is unloaded.
#pragma once

#include <filesystem>
#include <memory>

#include "CVarManagerWrapper.h"
#include "Console.h"
#include "Game.h"
#include "GameWrapper.h"
#include "LiveWrappers.h"
#include "SdkExport.h"

namespace sandbox {

class PLUGINSDK_API Engine {
public:
    explicit Engine(std::filesystem::path dataFolder);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const std::filesystem::path& dataFolder() const { return folder; }

    OwnerId newOwner() { return ++lastOwner; }
    std::shared_ptr<CVarManagerWrapper> makeConsoleHandle(OwnerId owner);
    std::shared_ptr<GameWrapper> makeGameHandle(OwnerId owner);
    void dropRegistrations(OwnerId owner);

    Console console;
    Game game{console};

private:
    std::filesystem::path folder;
    OwnerId lastOwner = kSandboxOwner;
};

} // namespace sandbox
