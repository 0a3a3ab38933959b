// The library's face toward the host, and the plugin object:
//   [SECTION] Descriptor, entry points and the plugin holder
//   [SECTION] Changes: the one path of every change and command
//   [SECTION] Lifetime: onLoad, onUnload
//   [SECTION] The binding file
//   [SECTION] The names file
//   [SECTION] Preset switching
//   [SECTION] Following the garage
//   [SECTION] Console commands
//   [SECTION] Settings page
#include "plugin/Gorvane.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "bindings/BindingFileIO.h"
#include "bindings/BugReport.h"
#include "bindings/ConsoleCommands.h"
#include "GorvaneVersion.h"
#include "bindings/GarageRead.h"
#include "bindings/GarageTexts.h"
#include "bindings/NamesFile.h"
#include "bindings/NamesMerge.h"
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

// Writes either file crash-safe. Written, the bytes are what Gorvane knows the file
// holds; failed, the line that says why is said and given back for the page.
std::string writeKnownBytes(const std::filesystem::path& file, std::string bytes, std::optional<std::string>& known,
                            std::string (*failedText)(const std::string& path, const std::string& reason),
                            std::vector<std::string>& said) {
    const std::error_code error = saveBindingBytes(file, bytes);
    if (!error) {
        known = std::move(bytes);
        return {};
    }
    said.push_back(failedText(file.u8string(), error.message()));
    return said.back();
}

// The names file is kept beside the binding file.
std::filesystem::path namesFileBeside(const std::filesystem::path& bindingFile) {
    return bindingFile.parent_path() / kNamesFileName;
}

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
        pluginHolder->holdWeakly(pluginHolder);
    }
    return reinterpret_cast<std::uintptr_t>(&pluginHolder);
}

void deleteMe() {
    pluginHolder.reset();
}

Gorvane::Gorvane() = default;
Gorvane::~Gorvane() = default;

void Gorvane::holdWeakly(const std::shared_ptr<Gorvane>& owner) {
    self = owner;
}

std::string Gorvane::panelName() {
    return GORVANE_NAME;
}

void Gorvane::setUiContext(std::uintptr_t context) {
    ImGui::SetCurrentContext(reinterpret_cast<ImGuiContext*>(context));
}

//-----------------------------------------------------------------------------
// [SECTION] Changes: the one path of every change and command
//-----------------------------------------------------------------------------

// Every entry point the host calls runs its work here. An exception must not
// reach the host: it calls us through its own dispatch, built by another compiler
// and runtime, and an exception unwinding into it ends the game. What can throw is
// an allocation or a path that cannot be converted; the command then does no more,
// and what it changed stays changed, as every change assigns whole values.
template <typename Body>
void Gorvane::guarded(Body&& body) {
    try {
        body();
    } catch (...) {
    }
}

// Runs `step` (a change, or a command that only reads) under the state lock, and
// copies out what the outcome asks to say, send and save.
template <typename Step>
Gorvane::Followup Gorvane::changeUnderLock(Step&& step) {
    return changeUnderLock(std::forward<Step>(step), [](Followup&) {});
}

// As above, then `note` with the followup, still under the lock: what a press
// leaves on the page is noted after followupOf has ended what earlier ones left,
// and may take the press's lines off the console.
template <typename Step, typename Note>
Gorvane::Followup Gorvane::changeUnderLock(Step&& step, Note&& note) {
    const MutexLock guard(stateMutex);
    Followup followup = followupOf(step());
    note(followup);
    return followup;
}

// The path of every change and command: the lock, the change and what it asks
// for; then, with no lock held, the lines said, the code sent and the save.
template <typename Step>
void Gorvane::runChange(Step&& step) {
    guarded([&] { finish(changeUnderLock(step)); });
}

Gorvane::Followup Gorvane::followupOf(ChangeOutcome outcome) {
    if (outcome.playerChanged) {
        changedSinceSave[*outcome.playerChanged] = ++changeCount;
    }
    // A line on the page about a binding, or a binding to bring back, must not
    // outlive a change that may have made it untrue.
    if (outcome.changed || outcome.playerChanged) {
        clearPressNotes();
    }
    Followup followup;
    followup.answering = verbose;
    // A binding made learns its preset's name from a read made after it.
    followup.readGarage =
        outcome.changed && outcome.playerChanged && boundCode(bindings, *outcome.playerChanged) != nullptr;
    if (outcome.apply) {
        followup.apply = takeApply(*outcome.apply);
    }
    followup.outcome = std::move(outcome);
    return followup;
}

// At gv_verbose 0 a failing command says nothing but the lines that are always
// said; a change already made to the table stays made.
void Gorvane::finish(const Followup& followup) {
    if (followup.answering && !followup.outcome.answer.empty()) {
        log(followup.outcome.answer);
    }
    for (const std::string& line : followup.outcome.always) {
        log(line);
    }
    for (const ToldLine& line : followup.told) {
        if (!line.verboseOnly || followup.answering) {
            log(line.text);
        }
    }
    if (followup.apply) {
        sendApply(*followup.apply, followup.answering);
    }
    if (followup.outcome.changed) {
        saveBindings();
    } else if (followup.namesChanged) {
        saveNames();
    }
    if (followup.readGarage) {
        postGarageRead();
    }
}

void Gorvane::clearPressNotes() {
    bindCurrentFeedback = {};
    undoOffer.reset();
}

void Gorvane::endPressNotes() {
    const MutexLock guard(stateMutex);
    clearPressNotes();
}

std::optional<Gorvane::PendingApply> Gorvane::takeApply(std::int32_t slot) {
    const std::string* code = boundCode(bindings, slot);
    if (!code) {
        return std::nullopt;
    }
    const AppliedCode applied = appliedCodeOf(slot, *code);
    lastApplied = applied;
    return PendingApply{applied, *code};
}

//-----------------------------------------------------------------------------
// [SECTION] Lifetime: onLoad, onUnload
//-----------------------------------------------------------------------------

void Gorvane::onLoad() {
    loadBindings();

    registerSwitch(Switch::Enabled, "gv_enabled", "1", "Enable Gorvane");
    registerSwitch(Switch::Verbose, "gv_verbose", "0", "Answer every Gorvane command in the console");
    registerSwitch(Switch::Follow, "gv_follow_presets", "1",
                   "Bindings follow their garage presets when presets are added, deleted, moved or renamed");

    const auto registerCommand = [this](const std::string& name, void (Gorvane::*handler)(std::vector<std::string>),
                                        const std::string& description) CALLS_HOST {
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
    registerCommand(kReportCommand.name, &Gorvane::handleReport, kReportCommand.description);

    log("Hooking preset change event...");
    gameHandle->HookEventWithCallerPost<ActorWrapper>(
        kEquipPresetEvent, [this](ActorWrapper caller, void* parameters, std::string eventName) {
            handleEquipPreset(caller, parameters, std::move(eventName));
        });
    log("Gorvane loaded!");
    // Which thread runs onLoad is not known; the garage is read on the game thread.
    postGarageRead();
}

void Gorvane::registerSwitch(Switch which, const char* name, const char* defaultValue, const char* description) {
    CVarWrapper variable =
        consoleHandle->registerCvar(name, defaultValue, description, true, true, 0.0f, true, 1.0f, true);
    variable.addOnValueChanged([this, which](std::string oldValue, CVarWrapper changed) {
        switch (which) {
        case Switch::Enabled:
            handleEnabledChanged(std::move(oldValue), changed);
            break;
        case Switch::Verbose:
            handleVerboseChanged(std::move(oldValue), changed);
            break;
        case Switch::Follow:
            handleFollowChanged(std::move(oldValue), changed);
            break;
        }
    });
    // A host restores a saved value as it registers the variable, without a change
    // notification: a player's saved 0 must switch us off from the start. Read as a
    // change is read, until it holds still: a change whose callback stored its value
    // between this read and this store is not undone by the older reading.
    followSwitch(which, variable);
} // the handle is released here, before the next registration

void Gorvane::storeSwitch(Switch which, bool value) {
    switch (which) {
    case Switch::Enabled:
        enabled = value;
        break;
    case Switch::Verbose:
        verbose = value;
        break;
    case Switch::Follow:
        follow = value;
        break;
    }
}

void Gorvane::onUnload() {
    {
        const MutexLock guard(stateMutex);
        unloaded = true;
    }
    saveBindings();
}

void Gorvane::log(const std::string& line) {
    consoleHandle->log(line);
}

//-----------------------------------------------------------------------------
// [SECTION] The binding file, in the host's data folder, asked for afresh each time
//-----------------------------------------------------------------------------

std::filesystem::path Gorvane::bindingFileLocation() {
    return gameHandle->GetDataFolder() / kBindingFileName;
}

void Gorvane::loadBindings() {
    readBindingFile(false);
}

void Gorvane::readBindingFile(bool reloading) {
    guarded([&] {
        const std::filesystem::path file = bindingFileLocation();
        Followup followup;
        std::string reloaded;           // a reload's answer, said after all the load says
        std::vector<std::string> names; // what the names file's load said
        {
            // Read outside the state lock: the page and the hook need not wait for the
            // disk. The save lock keeps every save off the file until the lines this
            // load left out are copied, or known to be written back.
            const MutexLock saving(saveMutex);
            ChangeOutcome outcome = takeFile(file, readBindingBytes(file));
            followup = changeUnderLock([&]() REQUIRES(stateMutex) {
                if (reloading && !bindingFileUnread) {
                    reloaded = reloadAnswer(bindings.size());
                }
                return std::move(outcome);
            });
            // Named bindings are checked against the table just loaded.
            takeNamesFile(namesFileBeside(file), names);
        }
        finish(followup);
        for (const std::string& line : names) {
            log(line);
        }
        // A file still unread has said so already, always.
        if (followup.answering && !reloaded.empty()) {
            log(reloaded);
        }
    });
}

ChangeOutcome Gorvane::takeFile(const std::filesystem::path& file, const FileRead& read) {
    ChangeOutcome outcome;
    const bool missing = read.result == LoadResult::Missing;
    bool vanished = false;
    UnreadLines leftOut;
    {
        const MutexLock guard(stateMutex);
        bindingFilePath = file.u8string();
        bindingFileUnread = read.result == LoadResult::Unreadable;
        if (bindingFileUnread) {
            uncopiedLines = {};
            unreadLinesNote.clear();
            outcome.always.emplace_back(kBindingsNotLoaded);
            return outcome;
        }
        vanished = fileVanished(missing, read.bytes, knownFileBytes);
        if (vanished) {
            // The table stays, with the lines still to be kept.
            leftOut = uncopiedLines;
            if (!bindings.empty()) {
                outcome.always.push_back(vanishedFileLine(missing, bindings.size()));
            }
        } else {
            TakenFile taken = takePlayersFile(read.bytes, bindings, changedSinceSave);
            bindings = std::move(taken.table);
            leftOut = std::move(taken.leftOut);
            outcome.always = std::move(taken.kept);
        }
    }
    // The file holds every change of the player's that it does not name as kept.
    const bool changesKept = !outcome.always.empty();
    std::string note;
    const bool linesKept = keepUnreadLines(file, leftOut, note);
    {
        const MutexLock guard(stateMutex);
        // The file lacks what only a save gives it: a change kept over it, the
        // bindings of a file that vanished, or lines now kept beside it, which
        // leave it. A file merely written otherwise than Gorvane writes it stays.
        outcome.changed = changesKept || (vanished && !bindings.empty()) || (linesKept && leftOut.count != 0);
        uncopiedLines = linesKept ? UnreadLines{} : std::move(leftOut);
        unreadLinesNote = note;
        if (!changesKept && !vanished) {
            changedSinceSave.clear();
        }
    }
    if (!note.empty()) {
        outcome.always.push_back(std::move(note));
    }
    knownFileBytes = missing ? std::nullopt : std::optional<std::string>(read.bytes);
    return outcome;
}

void Gorvane::saveReached(SaveStep step) {
    if (SaveSteps* listener = saveSteps.load(std::memory_order_acquire)) {
        listener->reached(step);
    }
}

std::string Gorvane::fileBytesNow() {
    return writtenBackLines(uncopiedLines, bindings).bytes + formatBindings(bindings);
}

void Gorvane::saveBindings() {
    guarded([&] {
        const std::filesystem::path file = bindingFileLocation();
        std::vector<std::string> said;
        {
            // Saves run one at a time, and each formats the table as it is when its
            // turn comes: once the last save returns, the file holds the table's last state.
            const MutexLock saving(saveMutex, [this] { saveReached(SaveStep::WaitingForTurn); });
            // A file that could not be read waits for a load.
            if (!fileUnread()) {
                takeChangedFile(file, said);
            }
            if (fileUnread()) {
                said.emplace_back(kBindingsNotSaved);
            } else {
                keepLinesStillInFile(file, said);
                writeTable(file, said);
            }
            // The binding file first: a crash between the two leaves names whose
            // codes no longer match their slots, which the next load ignores.
            writeNames(namesFileBeside(file), said);
        }
        for (const std::string& line : said) {
            log(line);
        }
    });
}

bool Gorvane::fileUnread() {
    const MutexLock guard(stateMutex);
    return bindingFileUnread;
}

void Gorvane::takeChangedFile(const std::filesystem::path& file, std::vector<std::string>& said) {
    const FileRead read = readBindingBytes(file);
    const bool changed =
        read.result == LoadResult::Unreadable ||
        (read.result == LoadResult::Missing ? knownFileBytes.has_value() : knownFileBytes != read.bytes);
    if (!changed) {
        return;
    }
    if (read.result == LoadResult::Loaded && !fileVanished(false, read.bytes, knownFileBytes)) {
        said.emplace_back(kFileChangedOutside);
    }
    const ChangeOutcome taken = takeFile(file, read);
    said.insert(said.end(), taken.always.begin(), taken.always.end());
}

void Gorvane::keepLinesStillInFile(const std::filesystem::path& file, std::vector<std::string>& said) {
    UnreadLines uncopied;
    {
        const MutexLock guard(stateMutex);
        uncopied = uncopiedLines;
    }
    if (uncopied.count == 0) {
        return;
    }
    std::string note;
    const bool kept = keepUnreadLines(file, uncopied, note);
    {
        const MutexLock guard(stateMutex);
        unreadLinesNote = note;
        if (kept) {
            uncopiedLines = {};
        }
    }
    // A save that copied the lines says where they went, as the load would have.
    said.push_back(std::move(note));
}

void Gorvane::writeTable(const std::filesystem::path& file, std::vector<std::string>& said) {
    std::string bytes;
    std::uint64_t lastChange = 0;
    {
        const MutexLock guard(stateMutex);
        bytes = fileBytesNow();
        lastChange = changeCount;
    }
    saveReached(SaveStep::Formatted);
    const std::string failure = writeKnownBytes(file, std::move(bytes), knownFileBytes, saveFailedMessage, said);
    // Under the save lock, so the page shows the outcome of the last save.
    const MutexLock guard(stateMutex);
    saveFailure = failure;
    if (failure.empty()) {
        forgetSavedChanges(changedSinceSave, lastChange);
    }
}

//-----------------------------------------------------------------------------
// [SECTION] The names file, beside the binding file, under the same save lock
//-----------------------------------------------------------------------------

void Gorvane::saveNames() {
    guarded([&] {
        const std::filesystem::path file = namesFileBeside(bindingFileLocation());
        std::vector<std::string> said;
        {
            const MutexLock saving(saveMutex);
            writeNames(file, said);
        }
        for (const std::string& line : said) {
            log(line);
        }
    });
}

void Gorvane::takeNamesFile(const std::filesystem::path& file, std::vector<std::string>& said) {
    const FileRead read = readBindingBytes(file);
    {
        const MutexLock guard(stateMutex);
        namesFilePath = file.u8string();
        namesFileUnread = read.result == LoadResult::Unreadable;
        uncopiedNameLines = {};
        nameLinesNote.clear();
        if (namesFileUnread) {
            said.emplace_back(kNamesNotLoaded);
            return;
        }
        // A file gone since it was read is never "forget everything": what is
        // remembered stays, and the next save writes it.
        if (read.result == LoadResult::Loaded) {
            takeNamesBytes(read.bytes, said);
        }
        forgetStaleNames(garage, bindings);
    }
    knownNamesBytes = read.result == LoadResult::Missing ? std::nullopt : std::optional<std::string>(read.bytes);
    keepNameLines(file, said);
}

void Gorvane::takeNamesBytes(const std::string& bytes, std::vector<std::string>& said) {
    NamesFileRead names = parseNames(bytes, garage.nextAsideId);
    TakenNames taken = takeChangedNames(namesSaved, garage, names.memory);
    garage = std::move(taken.memory);
    namesSaved = std::move(names.memory);
    uncopiedNameLines = std::move(names.unread);
    said.insert(said.end(), taken.kept.begin(), taken.kept.end());
}

bool Gorvane::keepNameLines(const std::filesystem::path& file, std::vector<std::string>& said) {
    UnreadLines uncopied;
    {
        const MutexLock guard(stateMutex);
        uncopied = uncopiedNameLines;
    }
    if (uncopied.count == 0) {
        return true;
    }
    const UnreadCopy copy = copyUnreadLines(file, uncopied.bytes);
    std::string note = copy.error ? nameLinesNotCopiedText(uncopied.count, copy.path, copy.error.message())
                                  : nameLinesKeptText(uncopied.count, copy.path);
    said.push_back(note);
    const MutexLock guard(stateMutex);
    nameLinesNote = std::move(note);
    if (!copy.error) {
        uncopiedNameLines = {};
    }
    return !copy.error;
}

void Gorvane::writeNames(const std::filesystem::path& file, std::vector<std::string>& said) {
    // Read again first: a file that went missing is written again, and one that
    // can no longer be read is not written over.
    const FileRead onDisk = readBindingBytes(file);
    {
        const MutexLock guard(stateMutex);
        if (onDisk.result == LoadResult::Unreadable && !namesFileUnread) {
            namesFileUnread = true;
            said.emplace_back(kNamesNotLoaded);
        }
        if (namesFileUnread) {
            said.emplace_back(kNamesNotSaved);
            return;
        }
    }
    if (onDisk.result == LoadResult::Missing) {
        knownNamesBytes.reset();
    }
    // Other bytes than Gorvane last read or wrote: the player changed the file
    // (restored a copy, edited it), and it is taken first.
    if (onDisk.result == LoadResult::Loaded && knownNamesBytes != onDisk.bytes) {
        said.emplace_back(kNamesFileChangedOutside);
        const MutexLock guard(stateMutex);
        takeNamesBytes(onDisk.bytes, said);
        forgetStaleNames(garage, bindings);
    }
    // Left-out lines are only in the file until they are copied beside it.
    if (!keepNameLines(file, said)) {
        return;
    }
    std::string bytes;
    bool nothingToKeep = false;
    GarageMemory written;
    {
        const MutexLock guard(stateMutex);
        forgetStaleNames(garage, bindings);
        written = garage;
        bytes = formatNames(garage);
        // The list alone moves nothing: a player without bindings gets no file.
        nothingToKeep = garage.named.empty() && garage.aside.empty();
    }
    if (knownNamesBytes == bytes || (!knownNamesBytes && nothingToKeep)) {
        return;
    }
    std::string failure = writeKnownBytes(file, std::move(bytes), knownNamesBytes, namesSaveFailedText, said);
    const MutexLock guard(stateMutex);
    if (failure.empty()) {
        namesSaved = std::move(written);
    }
    namesSaveFailure = std::move(failure);
}

//-----------------------------------------------------------------------------
// [SECTION] Preset switching
//-----------------------------------------------------------------------------

void Gorvane::sendApply(const PendingApply& apply, bool verboseLine) {
    if (consoleHandle) {
        sendItemModCode(*consoleHandle, apply.applied, apply.code, verboseLine);
    }
}

void Gorvane::handleEquipPreset(ActorWrapper /*caller*/, void* parameters, std::string /*eventName*/) {
    if (parameters == nullptr) {
        return;
    }
    const std::int32_t slot = equippedSlotOf(parameters);
    guarded([&] {
        EquipCheck check;
        bool following = false;
        {
            const MutexLock guard(stateMutex);
            ++equipCount;
            lastEquipIndex = slot;
            following = follow;
            if (following) {
                check = equipCheckOf(garage, bindings, slot);
            }
        }
        // Before the apply: a binding that moved applies from its new slot. With
        // following off an equip costs what it cost before the garage was read; the
        // names are learned by the other reads (load, binds, the page), and once more
        // when following is switched on.
        const std::optional<std::vector<std::string>> read = following ? readForEquip(slot, check) : std::nullopt;
        finishGarageRead(read, [&](ChangeOutcome& outcome) REQUIRES(stateMutex) {
            // Every equip is seen, switching on or off: "Currently equipped" and "Bind
            // current look" name the preset the player wears. gv_enabled decides only
            // whether its code is applied.
            equippedSlot = slot;
            if (enabled) {
                outcome.apply = slot;
            }
        });
    });
}

void Gorvane::handleEnabledChanged(std::string /*oldValue*/, CVarWrapper variable) {
    followSwitch(Switch::Enabled, variable);
}

void Gorvane::handleVerboseChanged(std::string /*oldValue*/, CVarWrapper variable) {
    followSwitch(Switch::Verbose, variable);
}

void Gorvane::handleFollowChanged(std::string /*oldValue*/, CVarWrapper variable) {
    bool wasFollowing = false;
    {
        const MutexLock guard(stateMutex);
        wasFollowing = follow;
    }
    followSwitch(Switch::Follow, variable);
    bool following = false;
    {
        const MutexLock guard(stateMutex);
        following = follow;
        // Off, equips read nothing: the list remembered may be older than the
        // garage. The first read after following is switched on only learns it,
        // so that nothing changed while it was off moves a binding.
        learnBeforeFollowing = learnBeforeFollowing || (following && !wasFollowing);
    }
    if (following && !wasFollowing) {
        postGarageRead();
    }
}

void Gorvane::followSwitch(Switch which, CVarWrapper& variable) {
    // The variable is read without the lock held. Two changes on two threads may
    // store their readings out of order, so a reading is kept only when the
    // variable still holds it afterwards; else the newer value is stored too, and
    // the field ends as the variable's last value.
    for (bool value = variable.getBoolValue();;) {
        {
            const MutexLock guard(stateMutex);
            storeSwitch(which, value);
        }
        const bool now = variable.getBoolValue();
        if (now == value) {
            return;
        }
        value = now;
    }
}

void Gorvane::setSwitchVariable(const char* name, bool value) {
    consoleHandle->getCvar(name).setValue(value ? 1 : 0);
}

//-----------------------------------------------------------------------------
// [SECTION] Following the garage: reads on the game thread, applied under the lock
//-----------------------------------------------------------------------------

std::optional<std::vector<std::string>> Gorvane::readForEquip(std::int32_t slot, const EquipCheck& check) {
    if (!gameHandle) {
        return std::nullopt;
    }
    // The common case costs one name: the list is read whole only when it may
    // have changed.
    const std::optional<PresetNameRead> preset = readPresetName(*gameHandle, slot);
    if (!preset || !listReadNeeded(check, preset->count, preset->name)) {
        return std::nullopt;
    }
    return readGarageList(*gameHandle);
}

ChangeOutcome Gorvane::applyGarageRead(const std::optional<std::vector<std::string>>& read,
                                       GarageFollowOutcome& followed) {
    ChangeOutcome outcome;
    if (!read) {
        return outcome;
    }
    const bool following = follow && !learnBeforeFollowing && !namesFileUnread && !bindingFileUnread;
    learnBeforeFollowing = false;
    const BindingTable before = bindings;
    followed = followGarage(bindings, garage, *read, following);
    if (followed.tableChanged) {
        outcome.changed = true;
        // A binding moved or set aside is Gorvane's word over a file changed outside.
        for (const auto& [slot, code] : before) {
            const std::string* now = boundCode(bindings, slot);
            if (now == nullptr || *now != code) {
                changedSinceSave[slot] = ++changeCount;
            }
        }
        for (const auto& [slot, code] : bindings) {
            if (boundCode(before, slot) == nullptr) {
                changedSinceSave[slot] = ++changeCount;
            }
        }
    }
    std::vector<std::string> notes;
    for (const ToldLine& line : followed.told) {
        if (!line.verboseOnly) {
            notes.push_back(line.text);
        }
    }
    if (!notes.empty()) {
        garageNotes = std::move(notes);
    }
    return outcome;
}

template <typename More>
void Gorvane::finishGarageRead(const std::optional<std::vector<std::string>>& read, More&& more) {
    GarageFollowOutcome followed;
    finish(changeUnderLock(
        [&]() REQUIRES(stateMutex) {
            ChangeOutcome outcome = applyGarageRead(read, followed);
            more(outcome);
            return outcome;
        },
        [&](Followup& followup) REQUIRES(stateMutex) {
            followup.told = std::move(followed.told);
            followup.namesChanged = followed.memoryChanged;
        }));
}

void Gorvane::postGarageRead() {
    postToGameThread(PostedWork::GarageRead);
}

void Gorvane::postToGameThread(PostedWork work) {
    {
        const MutexLock guard(stateMutex);
        bool& pending = work == PostedWork::GarageRead ? garageReadPending : reportPending;
        if (pending || unloaded || !gameHandle) {
            return;
        }
        pending = true;
    }
    // The work holds the plug-in only weakly: run after the object is gone, it
    // does nothing.
    gameHandle->Execute([weak = self, work](GameWrapper* game) {
        if (const std::shared_ptr<Gorvane> plugin = weak.lock()) {
            plugin->runPosted(work, *game);
        }
    });
}

void Gorvane::runPosted(PostedWork work, GameWrapper& game) {
    guarded([&] {
        {
            const MutexLock guard(stateMutex);
            (work == PostedWork::GarageRead ? garageReadPending : reportPending) = false;
            if (unloaded) {
                return;
            }
        }
        if (work == PostedWork::Report) {
            report(game);
            return;
        }
        finishGarageRead(readGarageList(game), [](ChangeOutcome&) {});
    });
}

//-----------------------------------------------------------------------------
// [SECTION] Console commands
//-----------------------------------------------------------------------------

void Gorvane::handleBind(std::vector<std::string> arguments) {
    runChange([&]() REQUIRES(stateMutex) { return bindCommand(bindings, arguments); });
}

void Gorvane::handleBindCurrent(std::vector<std::string> arguments) {
    const BindCurrentSlot slot = bindCurrentSlotArgument(arguments);
    if (slot.valid) {
        bindCurrentLook(slot.given, false);
    } else {
        runChange([&] {
            ChangeOutcome outcome;
            outcome.answer = slot.answer;
            return outcome;
        });
    }
}

std::optional<std::string> Gorvane::readWornCode() {
    CVarWrapper variable = consoleHandle->getCvar(kItemModCodeVariable);
    if (variable.IsNull()) {
        return std::nullopt;
    }
    return variable.getStringValue();
}

void Gorvane::bindCurrentLook(std::optional<std::int32_t> slot, bool pressed) {
    guarded([&] {
        // Item Mod's variable is read before the lock is taken: it is a host call.
        const std::optional<std::string> wornCode = readWornCode();
        std::optional<std::int32_t> target;
        finish(changeUnderLock(
            [&]() REQUIRES(stateMutex) {
                target = slot ? slot : equippedSlot;
                return bindWornCode(bindings, target, wornCode);
            },
            [&](Followup& followup) REQUIRES(stateMutex) {
                ChangeOutcome& outcome = followup.outcome;
                bindCurrentFeedback = {target, outcome.answer, outcome.always};
                if (pressed) {
                    outcome.answer.clear();
                    outcome.always.clear();
                }
            }));
    });
}

void Gorvane::handleUnbind(std::vector<std::string> arguments) {
    runChange([&]() REQUIRES(stateMutex) { return unbindCommand(bindings, arguments); });
}

void Gorvane::handleList(std::vector<std::string> /*arguments*/) {
    runChange([&]() REQUIRES(stateMutex) {
        ChangeOutcome outcome = listCommand(bindings);
        // The list alone would pass for all the player has.
        if (bindingFileUnread) {
            outcome.always.insert(outcome.always.begin(), kBindingsNotLoaded);
        }
        if (verbose) {
            for (const AsideBinding& aside : garage.aside) {
                outcome.always.push_back(setAsideListLine(aside));
            }
        }
        return outcome;
    });
}

void Gorvane::handleApply(std::vector<std::string> arguments) {
    runChange([&]() REQUIRES(stateMutex) { return applyCommand(bindings, arguments); });
}

void Gorvane::handleApplyNumbered(std::int32_t slot, std::vector<std::string> /*arguments*/) {
    runChange([&]() REQUIRES(stateMutex) { return applySlot(bindings, slot); });
}

void Gorvane::handleReload(std::vector<std::string> /*arguments*/) {
    endPressNotes();
    readBindingFile(true);
}

void Gorvane::handleReport(std::vector<std::string> /*arguments*/) {
    // A command may arrive on the render thread; the garage is read on the game's.
    guarded([&] { postToGameThread(PostedWork::Report); });
}

namespace {

// An environment variable's value in UTF-8; empty when it is unset.
std::string environmentValue(const char* name) {
#ifdef _WIN32
    const std::wstring wide(name, name + std::strlen(name));
    const wchar_t* value = _wgetenv(wide.c_str());
    return value ? std::filesystem::path(value).u8string() : std::string();
#else
    const char* value = std::getenv(name);
    return value ? value : std::string();
#endif
}

} // namespace

void Gorvane::report(GameWrapper& game) {
    ReportFacts facts;
    facts.version = GORVANE_VERSION_TEXT;
#ifdef _WIN32
    facts.platform = "Windows x64";
#else
    facts.platform = "Linux";
#endif
    facts.presets = readGarageList(game);
    facts.garageUnreadable = "the game gave no whole list of presets";
    if (const std::optional<std::int32_t> equipped = readEquippedIndex(game); equipped && *equipped >= 0) {
        facts.gameEquippedIndex = *equipped;
    }
    // The report's read is a read like any other.
    finishGarageRead(facts.presets, [](ChangeOutcome&) {});
    facts.dataFolder = maskedFolder(bindingFileLocation().parent_path().u8string(), environmentValue("APPDATA"),
                                    environmentValue("USERPROFILE"), environmentValue("HOME"));
    facts.codeVariable = !consoleHandle->getCvar(kItemModCodeVariable).IsNull();
    facts.enabledVariable = !consoleHandle->getCvar(kItemModEnabledVariable).IsNull();
    {
        const MutexLock saving(saveMutex);
        const MutexLock guard(stateMutex);
        facts.bindingFile = {bindingFileUnread ? ReportedFile::State::Unreadable
                             : knownFileBytes  ? ReportedFile::State::Loaded
                                               : ReportedFile::State::Missing,
                             std::to_string(bindings.size()) + (bindings.size() == 1 ? " binding" : " bindings"),
                             !saveFailure.empty()};
        facts.namesFile = {namesFileUnread   ? ReportedFile::State::Unreadable
                           : knownNamesBytes ? ReportedFile::State::Loaded
                                             : ReportedFile::State::Missing,
                           namesFileSummary(garage, bindings), !namesSaveFailure.empty()};
        facts.switching = enabled;
        facts.following = follow;
        facts.verbose = verbose;
        facts.equips = equipCount;
        facts.lastEquipIndex = lastEquipIndex.value_or(0);
    }
    for (const std::string& line : bugReportLines(facts)) {
        log(line);
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Settings page
//-----------------------------------------------------------------------------

void Gorvane::drawSettings() {
    // The host draws the page on its render thread, and only there.
    renderThread.assertCurrent();
    // The whole frame under the lock, so it draws one consistent table; the page
    // calls only Dear ImGui. Its presses change the table in the frame; what they
    // ask of the host waits until the lock is let go.
    SettingsPanelRequests requests;
    bool enabledShown = false;
    bool verboseShown = false;
    bool followShown = false;
    const Followup followup = changeUnderLock(
        [&]() REQUIRES(stateMutex) {
            renderThread.assertCurrent();
            SettingsPanelEdits edits(bindings, editingSlot, newCodeBuffer, editCodeBuffer, enabled, verbose,
                                     addFeedback, garage, follow, garageNotes);
            const GarageView garageView{namesFileUnread || bindingFileUnread, namesFileUnread, namesFilePath,
                                        nameLinesNote, namesSaveFailure};
            requests = drawSettingsPanel(edits, SettingsPanelView(equippedSlot, bindingFileUnread, bindingFilePath,
                                                                  unreadLinesNote, saveFailure, lastApplied,
                                                                  bindCurrentFeedback, undoOffer, garageView));
            enabledShown = enabled;
            verboseShown = verbose;
            followShown = follow;
            return requests.change;
        },
        [&](Followup& made) REQUIRES(stateMutex) {
            if (requests.removed) {
                undoOffer = std::move(requests.removed);
            }
            // A set-aside binding bound again or removed lives only in the names file;
            // an opened page reads the garage's names once.
            made.namesChanged = made.namesChanged || requests.asideChanged;
            made.readGarage = made.readGarage || requests.readGarage;
        });
    guarded([&] {
        if (requests.enabledClicked) {
            setSwitchVariable("gv_enabled", enabledShown);
        }
        if (requests.verboseClicked) {
            setSwitchVariable("gv_verbose", verboseShown);
        }
        if (requests.followClicked) {
            setSwitchVariable("gv_follow_presets", followShown);
        }
        finish(followup);
        if (requests.bindCurrentSlot) {
            bindCurrentLook(requests.bindCurrentSlot, true);
        }
        if (requests.reloadBindings) {
            endPressNotes();
            loadBindings();
        }
    });
}
