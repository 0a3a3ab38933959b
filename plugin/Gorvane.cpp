// The library's face toward the host: the exported descriptor and entry points,
// the plugin holder, and the object's lifetime and start-up sequence.
#include "Gorvane.h"

#include <cstddef>
#include <functional>

#include "imgui.h"

using BakkesMod::Plugin::PluginDescriptor;
using BakkesMod::Plugin::PluginHolder;

extern "C" {
GV_DLL_EXPORT extern const PluginDescriptor exports;
GV_DLL_EXPORT PluginHolder* getPlugin();
GV_DLL_EXPORT void deleteMe();
}

static_assert(sizeof(void*) == 8, "the descriptor is laid out for 64-bit pointers");
static_assert(sizeof(PluginDescriptor) == 64);
static_assert(offsetof(PluginDescriptor, interfaceVersion) == 0);
static_assert(offsetof(PluginDescriptor, sourceFile) == 8);
static_assert(offsetof(PluginDescriptor, typeName) == 16);
static_assert(offsetof(PluginDescriptor, displayName) == 24);
static_assert(offsetof(PluginDescriptor, versionText) == 32);
static_assert(offsetof(PluginDescriptor, category) == 40);
static_assert(offsetof(PluginDescriptor, createEntry) == 48);
static_assert(offsetof(PluginDescriptor, destroyEntry) == 56);

namespace {

constexpr const char* kPluginName = "Gorvane";
constexpr const char* kEquipPresetEvent = "Function TAGame.GFxData_LoadoutSets_TA.EquipPreset";

// Owns the plugin object together with any copy the host makes of it.
PluginHolder pluginHolder;

} // namespace

// __FILE__ is mapped to the path relative to the source tree at compile time.
const PluginDescriptor exports = {
    BakkesMod::Plugin::kInterfaceVersion, __FILE__, kPluginName, kPluginName, "1.1.1", 1, getPlugin, deleteMe,
};

PluginHolder* getPlugin() {
    if (!pluginHolder) {
        // The block is made for the full class, so the last release runs ~Gorvane.
        PluginHolder created = std::make_shared<Gorvane>();
        pluginHolder = std::move(created);
    }
    return &pluginHolder;
}

void deleteMe() {
    pluginHolder.reset();
}

Gorvane::Gorvane() = default;
Gorvane::~Gorvane() = default;

void Gorvane::onLoad() {
    loadBindings();

    {
        CVarWrapper enabledVariable =
            consoleHandle->registerCvar("gv_enabled", "1", "Enable Gorvane", true, true, 0.0f, true, 1.0f, true);
        enabledVariable.addOnValueChanged([this](std::string oldValue, CVarWrapper variable) {
            handleEnabledChanged(std::move(oldValue), variable);
        });
        // A host restores a saved value as it registers the variable, without a change
        // notification: a player's saved 0 must switch us off from the start.
        enabled = enabledVariable.getBoolValue();
    } // the handle is released here, before the commands are registered

    consoleHandle->registerNotifier(
        "gv_bind", [this](std::vector<std::string> arguments) { handleBind(std::move(arguments)); },
        "Bind a BakkesMod preset code to an RL preset slot", 0);
    consoleHandle->registerNotifier(
        "gv_unbind", [this](std::vector<std::string> arguments) { handleUnbind(std::move(arguments)); },
        "Unbind an RL preset slot", 0);
    consoleHandle->registerNotifier(
        "gv_list", [this](std::vector<std::string> arguments) { handleList(std::move(arguments)); },
        "List all bindings", 0);
    for (std::int32_t slot = 1; slot <= 10; ++slot) {
        const std::string number = std::to_string(slot);
        consoleHandle->registerNotifier(
            "gv_apply_" + number,
            [this, slot](std::vector<std::string> arguments) { handleApplyNumbered(slot, std::move(arguments)); },
            "Apply BakkesMod preset for slot " + number, 0);
    }
    consoleHandle->registerNotifier(
        "gv_apply", [this](std::vector<std::string> arguments) { handleApply(std::move(arguments)); },
        "Apply BakkesMod preset for a specific slot", 0);

    consoleHandle->log("Hooking preset change event...");
    gameHandle->HookEventWithCallerPost<ActorWrapper>(
        kEquipPresetEvent, [this](ActorWrapper caller, void* parameters, std::string eventName) {
            handleEquipPreset(caller, parameters, std::move(eventName));
        });
    consoleHandle->log("Gorvane loaded!");
}

void Gorvane::onUnload() {
    saveBindings();
}

std::string Gorvane::panelName() {
    return kPluginName;
}

void Gorvane::setUiContext(std::uintptr_t context) {
    ImGui::SetCurrentContext(reinterpret_cast<ImGuiContext*>(context));
}
