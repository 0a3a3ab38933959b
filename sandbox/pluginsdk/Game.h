// The game side of the sandbox: the item-mod state that cl_itemmod_code and
// cl_itemmod_enabled change, a record of every statement they received, and the
// garage, which equips presets and fires the equip-preset event to the hooks.
// Any thread may use it: its data is behind its own lock, never held while a
// hook or a listener runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "host/ActorWrapper.h"
#include "sandbox/pluginsdk/Console.h"
#include "host/SdkExport.h"

namespace sandbox {

constexpr const char* kEquipPresetEvent = "Function TAGame.GFxData_LoadoutSets_TA.EquipPreset";

struct ItemModState {
    std::string code;
    bool enabled = false;
};

// Told each Item Mod code as it is set, inside the handling of cl_itemmod_code.
using ItemModListener = std::function<void(const std::string& code)>;

using HookCallback = std::function<void(ActorWrapper, void*, std::string)>;

struct EventHook {
    OwnerId owner;
    HookCallback callback;
};

class PLUGINSDK_API Game {
public:
    // Registers the game's console commands.
    explicit Game(Console& console);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void addHook(OwnerId owner, const std::string& eventName, HookCallback callback);
    void dropRegistrations(OwnerId owner);

    void equipPreset(std::int32_t index);
    // The text of a preset index as the garage takes it: all of it a signed 32-bit
    // decimal number.
    static bool parsePresetIndex(const std::string& text, std::int32_t& index);
    void equipPresetWithoutParameters();

    ItemModState itemMod() const;
    // A copy: another thread may send a command meanwhile.
    std::vector<std::string> receivedCommands() const;
    void clearReceivedCommands();
    void setItemModListener(ItemModListener listener);

private:
    void fire(const std::string& eventName, void* parameters);
    void setItemModCode(const Statement& statement);
    void setItemModEnabled(const Statement& statement);
    void equipFromConsole(const Statement& statement);

    Console& console;
    mutable std::mutex lock;
    ItemModListener itemModListener;
    ItemModState itemModState;
    std::vector<std::string> received;
    std::map<std::string, std::vector<EventHook>> hooks;
};

} // namespace sandbox
