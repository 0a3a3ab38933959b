// The library's face toward the host, and the plugin object:
//   [SECTION] Descriptor, entry points and the plugin holder
//   [SECTION] Lifetime: onLoad, onUnload
//   [SECTION] The binding file
//   [SECTION] Preset switching
//   [SECTION] Console commands
//   [SECTION] Settings page
#include "Gorvane.h"

#include <filesystem>
#include <utility>

#include "BindingFile.h"
#include "BindingFileIO.h"
#include "ConsoleCommands.h"
#include "GorvaneVersion.h"
#include "PresetSwitching.h"
#include "LoaderImGui.h"

using BakkesMod::Plugin::PluginDescriptor;

//-----------------------------------------------------------------------------
// [SECTION] Descriptor, entry points and the plugin holder
//-----------------------------------------------------------------------------

namespace {

// Owns the plugin object together with any copy the host makes of it. Its
// address is what getPlugin gives the host.
std::shared_ptr<Gorvane> pluginHolder;

} // namespace

// __FILE__ is mapped to the path relative to the source tree at compile time.
// Not const, as the loader declares it; static storage leaves the bytes between
// its fields zero.
PluginDescriptor exports = {
    BakkesMod::Plugin::kInterfaceVersion,
    __FILE__,
    GORVANE_NAME,
    GORVANE_NAME,
    GORVANE_VERSION_TEXT,
    1,
    getPlugin,
    deleteMe,
};

std::uintptr_t getPlugin() {
    if (!pluginHolder) {
        // The block is made for the full class, so the last release runs ~Gorvane.
        pluginHolder = std::make_shared<Gorvane>();
    }
    return reinterpret_cast<std::uintptr_t>(&pluginHolder);
}

void deleteMe() {
    pluginHolder.reset();
}

Gorvane::Gorvane() = default;
Gorvane::~Gorvane() = default;

std::string Gorvane::panelName() {
    return GORVANE_NAME;
}

void Gorvane::setUiContext(std::uintptr_t context) {
    ImGui::SetCurrentContext(reinterpret_cast<ImGuiContext*>(context));
}

//-----------------------------------------------------------------------------
// [SECTION] Lifetime: onLoad, onUnload
//-----------------------------------------------------------------------------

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

    const auto registerCommand = [this](const std::string& name, void (Gorvane::*handler)(std::vector<std::string>),
                                        const std::string& description) {
        consoleHandle->registerNotifier(
            name, [this, handler](std::vector<std::string> arguments) { (this->*handler)(std::move(arguments)); },
            description, 0);
    };
    registerCommand(kBindCommand.name, &Gorvane::handleBind, kBindCommand.description);
    registerCommand(kUnbindCommand.name, &Gorvane::handleUnbind, kUnbindCommand.description);
    registerCommand(kListCommand.name, &Gorvane::handleList, kListCommand.description);
    for (std::int32_t slot = 1; slot <= kNumberedApplyCount; ++slot) {
        consoleHandle->registerNotifier(
            numberedApplyName(slot),
            [this, slot](std::vector<std::string> arguments) { handleApplyNumbered(slot, std::move(arguments)); },
            numberedApplyDescription(slot), 0);
    }
    registerCommand(kApplyCommand.name, &Gorvane::handleApply, kApplyCommand.description);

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

//-----------------------------------------------------------------------------
// [SECTION] The binding file, in the host's data folder, asked for afresh each time
//-----------------------------------------------------------------------------

void Gorvane::loadBindings() {
    const std::filesystem::path file = gameHandle->GetDataFolder() / kBindingFileName;
    bindingFilePath = file.u8string();
    const LoadResult result = loadBindingFile(file, bindings);
    bindingFileUnread = result == LoadResult::Unreadable;
    if (bindingFileUnread) {
        consoleHandle->log(kBindingsNotLoaded);
    }
}

void Gorvane::saveBindings() {
    if (bindingFileUnread) {
        consoleHandle->log(kBindingsNotSaved);
        return;
    }
    saveBindingFile(gameHandle->GetDataFolder() / kBindingFileName, bindings);
}

//-----------------------------------------------------------------------------
// [SECTION] Preset switching
//-----------------------------------------------------------------------------

void Gorvane::applyCode(const std::string& code) {
    if (consoleHandle) {
        sendItemModCode(*consoleHandle, code);
    }
}

void Gorvane::applyBinding(std::int32_t slot) {
    if (const std::string* code = boundCode(bindings, slot)) {
        applyCode(*code);
    }
}

void Gorvane::handleEquipPreset(ActorWrapper /*caller*/, void* parameters, std::string /*eventName*/) {
    if (!enabled || parameters == nullptr) {
        return;
    }
    const std::int32_t slot = equippedSlotOf(parameters);
    equippedSlot = slot;
    applyBinding(slot);
}

void Gorvane::handleEnabledChanged(std::string /*oldValue*/, CVarWrapper variable) {
    enabled = variable.getBoolValue();
}

//-----------------------------------------------------------------------------
// [SECTION] Console commands: a failing command says nothing, and a change
// already made to the table stays made.
//-----------------------------------------------------------------------------

void Gorvane::handleBind(std::vector<std::string> arguments) {
    try {
        if (bindCommand(bindings, arguments, *consoleHandle)) {
            saveBindings();
        }
    } catch (...) {
    }
}

void Gorvane::handleUnbind(std::vector<std::string> arguments) {
    try {
        if (unbindCommand(bindings, arguments)) {
            saveBindings();
        }
    } catch (...) {
    }
}

void Gorvane::handleList(std::vector<std::string> /*arguments*/) {
    listCommand(bindings, *consoleHandle);
}

void Gorvane::handleApply(std::vector<std::string> arguments) {
    try {
        if (const std::string* code = applyCommandCode(bindings, arguments)) {
            applyCode(*code);
        }
    } catch (...) {
    }
}

void Gorvane::handleApplyNumbered(std::int32_t slot, std::vector<std::string> /*arguments*/) {
    applyBinding(slot);
}

//-----------------------------------------------------------------------------
// [SECTION] Settings page
//-----------------------------------------------------------------------------

void Gorvane::drawSettings() {
    const SettingsPanelRequests requests =
        drawSettingsPanel({bindings, equippedSlot, editingSlot, newCodeBuffer, editCodeBuffer, enabled,
                           bindingFileUnread, bindingFilePath});
    if (requests.enabledClicked) {
        consoleHandle->getCvar("gv_enabled").setValue(enabled ? 1 : 0);
    }
    if (requests.saveBindings) {
        saveBindings();
    }
}
