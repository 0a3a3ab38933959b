// The game as a plug-in sees it: event hooks and the data folder. One instance
// per loaded plug-in, made by the host.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "host/ActorWrapper.h"
#include "host/LoadoutSaveWrapper.h"
#include "host/ObjectWrapper.h"
#include "host/SdkExport.h"

class PLUGINSDK_API GameWrapper {
public:
    struct State; // the host's side; it makes the instances

    GameWrapper(const GameWrapper&) = delete;
    GameWrapper& operator=(const GameWrapper&) = delete;
    ~GameWrapper();

    // Runs the callback after each occurrence of the event, with its caller, a
    // pointer to its parameter block (may be null) and its name. Defined in
    // pluginsdk for the caller types the host offers (below); the second template
    // parameter is part of the function's name in the library.
    template <typename T, typename std::enable_if<std::is_base_of<ObjectWrapper, T>::value>::type* = nullptr>
    void HookEventWithCallerPost(std::string eventName,
                                 std::function<void(T caller, void* parameters, std::string eventName)> callback);

    std::filesystem::path GetDataFolder();

    // Runs the function on the game thread at its next tick, with this wrapper.
    void Execute(std::function<void(GameWrapper*)> theLambda);

    // The player's garage; a null wrapper where the game has none to read (the
    // main menu). A game function: the game thread only.
    LoadoutSaveWrapper GetUserLoadoutSave() const;

private:
    explicit GameWrapper(std::unique_ptr<State> handleState);

    std::unique_ptr<State> state;
};

static_assert(sizeof(GameWrapper) == 8);

// The one caller type the host offers, instantiated in pluginsdk.
extern template PLUGINSDK_API void GameWrapper::HookEventWithCallerPost<ActorWrapper>(
    std::string eventName, std::function<void(ActorWrapper caller, void* parameters, std::string eventName)> callback);
