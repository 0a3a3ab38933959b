// Gorvane: applies the item-mod code bound to a garage preset when the game
// equips that preset. The one plugin object, its fields and its operations; the
// bodies live with the subsystem that owns them (bindings/, ui/).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BakkesModPlugin.h"
#include "BindingTable.h"

class CVarWrapper;
class ActorWrapper;

constexpr std::size_t kCodeBufferSize = 512;

// While a binding file that exists could not be read, the table holds none of its
// bindings, and a save would write that loss over them.
inline constexpr const char* kBindingsNotLoaded = "Bindings not loaded: preset_bindings.cfg could not be read";
inline constexpr const char* kBindingsNotSaved =
    "Bindings not saved: preset_bindings.cfg could not be read when Gorvane loaded";

class Gorvane : public BakkesMod::Plugin::BakkesModPlugin, public BakkesMod::Plugin::PluginSettingsWindow {
public:
    Gorvane();
    ~Gorvane() override;

    void onLoad() override;
    void onUnload() override;

    void drawSettings() override;
    std::string panelName() override;
    void setUiContext(std::uintptr_t context) override;

    void loadBindings();
    void saveBindings();
    void applyCode(const std::string& code);
    // applyCode with the slot's code, if the slot has a binding.
    void applyBinding(std::int32_t slot);

    void handleEquipPreset(ActorWrapper caller, void* parameters, std::string eventName);
    void handleEnabledChanged(std::string oldValue, CVarWrapper variable);
    void handleBind(std::vector<std::string> arguments);
    void handleUnbind(std::vector<std::string> arguments);
    void handleList(std::vector<std::string> arguments);
    void handleApply(std::vector<std::string> arguments);
    void handleApplyNumbered(std::int32_t slot, std::vector<std::string> arguments);

    BindingTable bindings;
    std::int32_t equippedSlot = -1;
    std::int32_t editingSlot = -1;
    char newCodeBuffer[kCodeBufferSize] = {};
    char editCodeBuffer[kCodeBufferSize] = {};
    bool enabled = true;
    // Set by a load that found the file but could not read it; every save is then
    // refused until the next load.
    bool bindingFileUnread = false;
};
