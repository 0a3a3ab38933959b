// The library's face toward the host, and the plugin object:
//   [SECTION] Descriptor, entry points and the plugin holder
//   [SECTION] Lifetime: onLoad, onUnload
//   [SECTION] The binding file
//   [SECTION] Preset switching
//   [SECTION] Console commands
//   [SECTION] Settings page
#include "plugin/Gorvane.h"

#include <filesystem>
#include <utility>

#include "bindings/BindingFile.h"
#include "bindings/BindingFileIO.h"
#include "bindings/ReplaceFile.h"
#include "bindings/ConsoleCommands.h"
#include "GorvaneVersion.h"
#include "bindings/PresetSwitching.h"
#include "host/LoaderImGui.h"

using BakkesMod::Plugin::PluginDescriptor;
using namespace gorvane;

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
        const bool restored = enabledVariable.getBoolValue();
        const std::lock_guard<std::mutex> guard(stateMutex);
        enabled = restored;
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
    registerCommand(kBindCurrentCommand.name, &Gorvane::handleBindCurrent, kBindCurrentCommand.description);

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
    // Read outside the lock: the page and the hook need not wait for the disk.
    BindingTable loaded;
    const bool unread = loadBindingFile(file, loaded) == LoadResult::Unreadable;
    {
        const std::lock_guard<std::mutex> guard(stateMutex);
        for (auto& [slot, code] : loaded) {
            bindings.insert_or_assign(slot, std::move(code));
        }
        bindingFileUnread = unread;
        bindingFilePath = file.u8string();
    }
    if (unread) {
        consoleHandle->log(kBindingsNotLoaded);
    }
}

void Gorvane::saveBindings() {
    const std::filesystem::path file = gameHandle->GetDataFolder() / kBindingFileName;
    bool refused = false;
    {
        // Whoever takes the save lock last formats the table last, so once the last
        // save returns the file holds the table's last state.
        const std::lock_guard<std::mutex> saving(saveMutex);
        std::string bytes;
        {
            const std::lock_guard<std::mutex> guard(stateMutex);
            refused = bindingFileUnread;
            if (!refused) {
                bytes = formatBindings(bindings);
            }
        }
        if (!refused) {
            replaceFileContents(file, bytes);
        }
    }
    if (refused) {
        consoleHandle->log(kBindingsNotSaved);
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Preset switching
//-----------------------------------------------------------------------------

namespace {

// A copy of the code to apply, taken under the lock: the table may change once
// the lock is let go, while the two command lines are sent.
std::optional<std::string> codeToApply(const std::string* code) {
    return code ? std::optional<std::string>(*code) : std::nullopt;
}

} // namespace

void Gorvane::applyCode(const std::string& code) {
    if (consoleHandle) {
        sendItemModCode(*consoleHandle, code);
    }
}

void Gorvane::applyBinding(std::int32_t slot) {
    std::optional<std::string> code;
    {
        const std::lock_guard<std::mutex> guard(stateMutex);
        code = codeToApply(boundCode(bindings, slot));
    }
    if (code) {
        applyCode(*code);
    }
}

void Gorvane::handleEquipPreset(ActorWrapper /*caller*/, void* parameters, std::string /*eventName*/) {
    if (parameters == nullptr) {
        return;
    }
    const std::int32_t slot = equippedSlotOf(parameters);
    std::optional<std::string> code;
    {
        const std::lock_guard<std::mutex> guard(stateMutex);
        if (!enabled) {
            return;
        }
        equippedSlot = slot;
        code = codeToApply(boundCode(bindings, slot));
    }
    if (code) {
        applyCode(*code);
    }
}

void Gorvane::handleEnabledChanged(std::string /*oldValue*/, CVarWrapper variable) {
    // The variable is read without the lock held. Two changes on two threads may
    // store their readings out of order, so a reading is kept only when the
    // variable still holds it afterwards; else the newer value is stored too, and
    // `enabled` ends as the variable's last value.
    for (bool value = variable.getBoolValue();;) {
        {
            const std::lock_guard<std::mutex> guard(stateMutex);
            enabled = value;
        }
        const bool now = variable.getBoolValue();
        if (now == value) {
            return;
        }
        value = now;
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Console commands: a failing command says nothing, and a change
// already made to the table stays made.
//-----------------------------------------------------------------------------

void Gorvane::handleBind(std::vector<std::string> arguments) {
    try {
        BindOutcome outcome;
        {
            const std::lock_guard<std::mutex> guard(stateMutex);
            outcome = bindCommand(bindings, arguments);
        }
        finishBind(outcome);
    } catch (...) {
    }
}

void Gorvane::finishBind(const BindOutcome& outcome) {
    if (!outcome.refusal.empty()) {
        consoleHandle->log(outcome.refusal);
    }
    if (outcome.changed) {
        saveBindings();
    }
}

void Gorvane::handleBindCurrent(std::vector<std::string> arguments) {
    try {
        std::optional<std::int32_t> given;
        if (bindCurrentSlotArgument(arguments, given)) {
            bindCurrentLook(given);
        }
    } catch (...) {
    }
}

void Gorvane::bindCurrentLook(std::optional<std::int32_t> slot) {
    // Item Mod's variable is read before the lock is taken: it is a host call.
    std::optional<std::string> wornCode;
    {
        CVarWrapper variable = consoleHandle->getCvar(kItemModCodeVariable);
        if (!variable.IsNull()) {
            wornCode = variable.getStringValue();
        }
    }
    BindOutcome outcome;
    {
        const std::lock_guard<std::mutex> guard(stateMutex);
        outcome = bindWornCode(bindings, slot ? slot : equippedSlot, wornCode);
    }
    finishBind(outcome);
}

void Gorvane::handleUnbind(std::vector<std::string> arguments) {
    try {
        bool removed = false;
        {
            const std::lock_guard<std::mutex> guard(stateMutex);
            removed = unbindCommand(bindings, arguments);
        }
        if (removed) {
            saveBindings();
        }
    } catch (...) {
    }
}

void Gorvane::handleList(std::vector<std::string> /*arguments*/) {
    std::vector<std::string> lines;
    {
        const std::lock_guard<std::mutex> guard(stateMutex);
        lines = listCommand(bindings);
    }
    for (std::string& line : lines) {
        consoleHandle->log(std::move(line));
    }
}

void Gorvane::handleApply(std::vector<std::string> arguments) {
    try {
        std::optional<std::string> code;
        {
            const std::lock_guard<std::mutex> guard(stateMutex);
            code = codeToApply(applyCommandCode(bindings, arguments));
        }
        if (code) {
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
    // The whole frame under the lock, so it draws one consistent table; the page
    // calls only Dear ImGui. What it asks of the host waits until the lock is let go.
    SettingsPanelRequests requests;
    bool enabledShown = false;
    {
        const std::lock_guard<std::mutex> guard(stateMutex);
        SettingsPanelEdits edits{bindings, editingSlot, newCodeBuffer, editCodeBuffer, enabled};
        requests = drawSettingsPanel(edits, {equippedSlot, bindingFileUnread, bindingFilePath});
        enabledShown = enabled;
    }
    if (requests.enabledClicked) {
        consoleHandle->getCvar("gv_enabled").setValue(enabledShown ? 1 : 0);
    }
    if (requests.saveBindings) {
        saveBindings();
    }
    if (requests.bindCurrentSlot) {
        bindCurrentLook(requests.bindCurrentSlot);
    }
}
