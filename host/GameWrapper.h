// The game as a plug-in sees it: event hooks and the data folder. One instance
// per loaded plug-in, made by the host.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "ActorWrapper.h"
#include "SdkExport.h"

class PLUGINSDK_API GameWrapper {
public:
    struct Registrar;
    explicit GameWrapper(Registrar* registrar);
    GameWrapper(const GameWrapper&) = delete;
    GameWrapper& operator=(const GameWrapper&) = delete;
    ~GameWrapper();

    // Runs the callback after each occurrence of the event, with its caller, a
    // pointer to its parameter block (may be null) and its name.
    template <typename Caller>
    void HookEventWithCallerPost(std::string eventName,
                                 std::function<void(Caller caller, void* parameters, std::string eventName)> callback);

    std::filesystem::path GetDataFolder();

private:
    Registrar* registrar;
};

// The one caller type the host offers.
template <>
PLUGINSDK_API void GameWrapper::HookEventWithCallerPost<ActorWrapper>(
    std::string eventName, std::function<void(ActorWrapper caller, void* parameters, std::string eventName)> callback);
