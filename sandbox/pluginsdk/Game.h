// The game side of the sandbox: Item Mod's console variables cl_itemmod_code and
// cl_itemmod_enabled (what Item Mod wears), a record of every statement that named
// them, and the garage, whose presets plug-ins read and the console changes, and
// which equips presets and fires the equip-preset event to the hooks. Any thread
// may use it: its data is behind its own lock (the variables' values behind the
// console's, the presets behind the garage's), never held while a hook or a
// listener runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/ActorWrapper.h"
#include "sandbox/pluginsdk/Console.h"
#include "sandbox/pluginsdk/Garage.h"
#include "host/SdkExport.h"

namespace sandbox {

constexpr const char* kEquipPresetEvent = "Function TAGame.GFxData_LoadoutSets_TA.EquipPreset";

// Whether the game registers Item Mod's variables; a game without Item Mod has none.
enum class ItemModPresence { Registered, Missing };

struct ItemModState {
    std::string code;
    bool enabled = false;
};

// Told each Item Mod code a console line sets, inside the handling of that line.
using ItemModListener = std::function<void(const std::string& code)>;

using HookCallback = std::function<void(ActorWrapper, void*, std::string)>;

struct EventHook {
    OwnerId owner;
    HookCallback callback;
};

class PLUGINSDK_API Game {
public:
    // Registers the game's console commands and variables.
    explicit Game(Console& console, ItemModPresence itemModPresence = ItemModPresence::Registered);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void addHook(OwnerId owner, const std::string& eventName, HookCallback callback);
    void dropRegistrations(OwnerId owner);

    // Equips the preset at the index when there is one, then fires the event with
    // the index either way.
    void equipPreset(std::int32_t index);
    // The text of a preset index as the garage takes it: all of it a signed 32-bit
    // decimal number.
    static bool parsePresetIndex(const std::string& text, std::int32_t& index);
    void equipPresetWithoutParameters();

    // Read from the two variables, however they were set; empty and off without them.
    ItemModState itemMod() const;
    // A copy: another thread may send a command meanwhile.
    std::vector<std::string> receivedCommands() const;
    void clearReceivedCommands();
    void setItemModListener(ItemModListener listener);

    // The presets; tests set up what the console cannot type through it.
    Garage garage;

private:
    void registerItemModVariables();
    void fire(const std::string& eventName, void* parameters);
    void setItemModCode(const Statement& statement);
    void setItemModEnabled(const Statement& statement);
    void record(const Statement& statement);
    void equipFromConsole(const Statement& statement);

    Console& console;
    std::shared_ptr<ConsoleVariable> itemModCode;
    std::shared_ptr<ConsoleVariable> itemModEnabled;
    mutable std::mutex lock;
    ItemModListener itemModListener;
    std::vector<std::string> received;
    std::map<std::string, std::vector<EventHook>> hooks;
};

} // namespace sandbox
