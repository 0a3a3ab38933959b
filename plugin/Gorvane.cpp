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
#include "bindings/CodeSafety.h"
#include "bindings/ReplaceFile.h"
#include "bindings/ConsoleCommands.h"
#include "GorvaneVersion.h"
#include "bindings/PresetSwitching.h"
#include "bindings/UnreadLinesCopy.h"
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

    registerSwitch("gv_enabled", "1", "Enable Gorvane", &Gorvane::enabled, &Gorvane::handleEnabledChanged);
    registerSwitch("gv_verbose", "0", "Answer every Gorvane command in the console", &Gorvane::verbose,
                   &Gorvane::handleVerboseChanged);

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
    registerCommand(kReloadCommand.name, &Gorvane::handleReload, kReloadCommand.description);

    consoleHandle->log("Hooking preset change event...");
    gameHandle->HookEventWithCallerPost<ActorWrapper>(
        kEquipPresetEvent, [this](ActorWrapper caller, void* parameters, std::string eventName) {
            handleEquipPreset(caller, parameters, std::move(eventName));
        });
    consoleHandle->log("Gorvane loaded!");
}

void Gorvane::registerSwitch(const char* name, const char* defaultValue, const char* description, bool Gorvane::*field,
                             void (Gorvane::*onChange)(std::string, CVarWrapper)) {
    CVarWrapper variable =
        consoleHandle->registerCvar(name, defaultValue, description, true, true, 0.0f, true, 1.0f, true);
    variable.addOnValueChanged([this, onChange](std::string oldValue, CVarWrapper changed) {
        (this->*onChange)(std::move(oldValue), changed);
    });
    // A host restores a saved value as it registers the variable, without a change
    // notification: a player's saved 0 must switch us off from the start.
    const bool restored = variable.getBoolValue();
    const std::lock_guard<std::mutex> guard(stateMutex);
    this->*field = restored;
} // the handle is released here, before the next registration

void Gorvane::onUnload() {
    saveBindings();
}

//-----------------------------------------------------------------------------
// [SECTION] The binding file, in the host's data folder, asked for afresh each time
//-----------------------------------------------------------------------------

void Gorvane::loadBindings() {
    const std::filesystem::path file = gameHandle->GetDataFolder() / kBindingFileName;
    // Read outside the state lock: the page and the hook need not wait for the disk.
    // The save lock keeps every save off the file until the lines this load left out
    // are copied, or known to be held.
    BindingTable loaded;
    bool unread = false;
    bool fileLacksTable = false;
    std::string note;
    {
        const std::lock_guard<std::mutex> saving(saveMutex);
        UnreadLines lines;
        unread = loadBindingFile(file, loaded, &lines) == LoadResult::Unreadable;
        const bool kept = keepUnreadLines(file, lines, note);
        const std::lock_guard<std::mutex> guard(stateMutex);
        bindingFileUnread = unread;
        bindingFilePath = file.u8string();
        uncopiedLines = kept ? UnreadLines{} : std::move(lines);
        unreadLinesNote = note;
        if (!unread) {
            // A binding the file lacks or holds otherwise is one it could not take:
            // kept, and written at once, so the file follows the table again.
            for (const auto& [slot, code] : bindings) {
                const auto inFile = loaded.find(slot);
                fileLacksTable = fileLacksTable || inFile == loaded.end() || inFile->second != code;
                loaded.insert_or_assign(slot, code);
            }
            bindings = std::move(loaded);
        }
    }
    if (unread) {
        consoleHandle->log(kBindingsNotLoaded);
    }
    if (!note.empty()) {
        consoleHandle->log(note);
    }
    if (fileLacksTable) {
        saveBindings();
    }
}

void Gorvane::saveBindings() {
    const std::filesystem::path file = gameHandle->GetDataFolder() / kBindingFileName;
    bool unread = false;
    bool linesHeld = false;
    std::string note;
    std::string failure;
    {
        // Whoever takes the save lock last formats the table last, so once the last
        // save returns the file holds the table's last state.
        const std::lock_guard<std::mutex> saving(saveMutex);
        std::string bytes;
        UnreadLines uncopied;
        {
            const std::lock_guard<std::mutex> guard(stateMutex);
            unread = bindingFileUnread;
            uncopied = uncopiedLines;
            if (!unread) {
                bytes = formatBindings(bindings);
            }
        }
        // Lines the load left out are still only in the file: they go beside it first.
        if (!unread && uncopied.count != 0) {
            linesHeld = !keepUnreadLines(file, uncopied, note);
            const std::lock_guard<std::mutex> guard(stateMutex);
            unreadLinesNote = note;
            if (!linesHeld) {
                uncopiedLines = {};
            }
        }
        if (!unread && !linesHeld) {
            const std::optional<std::string> reason = saveBindingBytes(file, bytes);
            if (reason) {
                failure = saveFailedMessage(file.u8string(), *reason);
            }
            // Under the save lock, so the page shows the outcome of the last save.
            const std::lock_guard<std::mutex> guard(stateMutex);
            saveFailure = failure;
        }
    }
    // A save that copied the lines says where they went, as the load would have.
    if (unread) {
        consoleHandle->log(kBindingsNotSaved);
    } else if (!note.empty()) {
        consoleHandle->log(note);
    }
    if (!failure.empty()) {
        consoleHandle->log(failure);
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Preset switching
//-----------------------------------------------------------------------------

std::optional<Gorvane::PendingApply> Gorvane::takeApply(std::int32_t slot) {
    const std::string* code = boundCode(bindings, slot);
    if (!code) {
        return std::nullopt;
    }
    lastApplied = AppliedCode{slot, unsendableCodeReason(*code)};
    return PendingApply{slot, *code, verbose};
}

void Gorvane::sendApply(const PendingApply& apply) {
    if (consoleHandle) {
        sendItemModCode(*consoleHandle, apply.slot, apply.code, apply.verbose);
    }
}

void Gorvane::handleEquipPreset(ActorWrapper /*caller*/, void* parameters, std::string /*eventName*/) {
    if (parameters == nullptr) {
        return;
    }
    const std::int32_t slot = equippedSlotOf(parameters);
    std::optional<PendingApply> apply;
    {
        const std::lock_guard<std::mutex> guard(stateMutex);
        if (!enabled) {
            return;
        }
        equippedSlot = slot;
        apply = takeApply(slot);
    }
    if (apply) {
        sendApply(*apply);
    }
}

void Gorvane::handleEnabledChanged(std::string /*oldValue*/, CVarWrapper variable) {
    followSwitch(&Gorvane::enabled, variable);
}

void Gorvane::handleVerboseChanged(std::string /*oldValue*/, CVarWrapper variable) {
    followSwitch(&Gorvane::verbose, variable);
}

void Gorvane::followSwitch(bool Gorvane::*field, CVarWrapper& variable) {
    // The variable is read without the lock held. Two changes on two threads may
    // store their readings out of order, so a reading is kept only when the
    // variable still holds it afterwards; else the newer value is stored too, and
    // the field ends as the variable's last value.
    for (bool value = variable.getBoolValue();;) {
        {
            const std::lock_guard<std::mutex> guard(stateMutex);
            this->*field = value;
        }
        const bool now = variable.getBoolValue();
        if (now == value) {
            return;
        }
        value = now;
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Console commands: at gv_verbose 0 a failing command says nothing
// but the lines that are always said; a change already made to the table stays made.
//-----------------------------------------------------------------------------

void Gorvane::logReply(const std::string& answer, const std::string& always, bool verboseAnswer) {
    if (verboseAnswer && !answer.empty()) {
        consoleHandle->log(answer);
    }
    if (!always.empty()) {
        consoleHandle->log(always);
    }
}

void Gorvane::handleBind(std::vector<std::string> arguments) {
    try {
        BindOutcome outcome;
        bool answering = false;
        {
            const std::lock_guard<std::mutex> guard(stateMutex);
            outcome = bindCommand(bindings, arguments);
            answering = verbose;
        }
        finishBind(outcome, answering);
    } catch (...) {
    }
}

void Gorvane::finishBind(const BindOutcome& outcome, bool answering) {
    logReply(outcome.reply.answer, outcome.reply.always, answering);
    if (outcome.changed) {
        saveBindings();
    }
}

void Gorvane::handleBindCurrent(std::vector<std::string> arguments) {
    try {
        const BindCurrentSlot slot = bindCurrentSlotArgument(arguments);
        if (slot.valid) {
            bindCurrentLook(slot.given);
            return;
        }
        bool answering = false;
        {
            const std::lock_guard<std::mutex> guard(stateMutex);
            answering = verbose;
        }
        logReply(slot.answer, {}, answering);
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
    bool answering = false;
    {
        const std::lock_guard<std::mutex> guard(stateMutex);
        outcome = bindWornCode(bindings, slot ? slot : equippedSlot, wornCode);
        answering = verbose;
    }
    finishBind(outcome, answering);
}

void Gorvane::handleUnbind(std::vector<std::string> arguments) {
    try {
        UnbindOutcome outcome;
        bool answering = false;
        {
            const std::lock_guard<std::mutex> guard(stateMutex);
            outcome = unbindCommand(bindings, arguments);
            answering = verbose;
        }
        logReply(outcome.answer, {}, answering);
        if (outcome.removed) {
            saveBindings();
        }
    } catch (...) {
    }
}

void Gorvane::handleList(std::vector<std::string> /*arguments*/) {
    std::vector<std::string> lines;
    bool unread = false;
    {
        const std::lock_guard<std::mutex> guard(stateMutex);
        lines = listCommand(bindings);
        unread = bindingFileUnread;
    }
    // The list alone would pass for all the player has.
    if (unread) {
        consoleHandle->log(kBindingsNotLoaded);
    }
    for (std::string& line : lines) {
        consoleHandle->log(std::move(line));
    }
}

void Gorvane::handleApply(std::vector<std::string> arguments) {
    try {
        std::unique_lock<std::mutex> guard(stateMutex);
        applyAsked(applyCommandTarget(bindings, arguments), guard);
    } catch (...) {
    }
}

void Gorvane::handleApplyNumbered(std::int32_t slot, std::vector<std::string> /*arguments*/) {
    try {
        std::unique_lock<std::mutex> guard(stateMutex);
        applyAsked(applySlotTarget(bindings, slot), guard);
    } catch (...) {
    }
}

void Gorvane::applyAsked(const ApplyTarget& target, std::unique_lock<std::mutex>& guard) {
    const std::optional<PendingApply> apply = target.code ? takeApply(target.slot) : std::nullopt;
    const bool answering = verbose;
    guard.unlock();
    if (apply) {
        sendApply(*apply);
    } else if (answering) {
        consoleHandle->log(target.answer);
    }
}

void Gorvane::handleReload(std::vector<std::string> /*arguments*/) {
    loadBindings();
    // A file still unread has said so already, always.
    bool answering = false;
    std::size_t count = 0;
    {
        const std::lock_guard<std::mutex> guard(stateMutex);
        answering = verbose && !bindingFileUnread;
        count = bindings.size();
    }
    logReply(reloadAnswer(count), {}, answering);
}

//-----------------------------------------------------------------------------
// [SECTION] Settings page
//-----------------------------------------------------------------------------

void Gorvane::drawSettings() {
    // The whole frame under the lock, so it draws one consistent table; the page
    // calls only Dear ImGui. What it asks of the host waits until the lock is let go.
    SettingsPanelRequests requests;
    bool enabledShown = false;
    bool verboseShown = false;
    {
        const std::lock_guard<std::mutex> guard(stateMutex);
        SettingsPanelEdits edits{bindings, editingSlot, newCodeBuffer, editCodeBuffer, enabled, verbose, addFeedback};
        requests = drawSettingsPanel(
            edits, {equippedSlot, bindingFileUnread, bindingFilePath, unreadLinesNote, saveFailure, lastApplied});
        enabledShown = enabled;
        verboseShown = verbose;
    }
    if (requests.enabledClicked) {
        consoleHandle->getCvar("gv_enabled").setValue(enabledShown ? 1 : 0);
    }
    if (requests.verboseClicked) {
        consoleHandle->getCvar("gv_verbose").setValue(verboseShown ? 1 : 0);
    }
    if (requests.saveBindings) {
        saveBindings();
    }
    if (requests.bindCurrentSlot) {
        bindCurrentLook(requests.bindCurrentSlot);
    }
    if (requests.reloadBindings) {
        loadBindings();
    }
}
