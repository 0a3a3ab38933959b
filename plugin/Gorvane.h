// Gorvane: applies the item-mod code bound to a garage preset when the game
// equips that preset. The one plugin object: its fields and the operations the
// host and its registrations call. Each operation is a thin call into bindings/
// (the table, its file, preset switching, the console commands) or ui/ (the page).
//
// Threads: the loader draws the page on its render thread while the equip hook
// runs on the game thread, and console commands and variable callbacks may come on
// either. The fields below are guarded by `stateMutex`, and the compiler checks it
// (bindings/Mutex.h). No lock is held across a call into the host: the host may
// call straight back into the plug-in on the same thread (the page's checkbox sets
// gv_enabled, whose change callback runs inside that call), and its own locks are
// unknown. Every member that calls the host says so with CALLS_HOST, and the
// analysis refuses a call to one with either lock held.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/BakkesModPlugin.h"
#include "bindings/BindingChanges.h"
#include "bindings/BindingFile.h"
#include "bindings/BindingFileIO.h"
#include "bindings/BindingTable.h"
#include "bindings/GarageFollow.h"
#include "bindings/GarageMemory.h"
#include "bindings/Mutex.h"
#include "bindings/PlayersFile.h"
#include "bindings/PresetSwitching.h"
#include "bindings/SaveSteps.h"
#include "ui/SettingsPanel.h"

class CVarWrapper;
class ActorWrapper;
class GameWrapper;

// A member that calls into the host, which it may only do holding no lock of ours.
#define CALLS_HOST REQUIRES(!saveMutex, !stateMutex)

class Gorvane : public BakkesMod::Plugin::BakkesModPlugin, public BakkesMod::Plugin::PluginSettingsWindow {
public:
    Gorvane();
    ~Gorvane() override;

    // The one owner's hold, given by getPlugin right after making the object and
    // before the host calls anything: work handed to the game thread holds the
    // object only through it, so work that runs after the object is gone does nothing.
    void holdWeakly(const std::shared_ptr<Gorvane>& owner);

    void onLoad() CALLS_HOST override;
    void onUnload() CALLS_HOST override;

    void drawSettings() CALLS_HOST override;
    std::string panelName() override;
    void setUiContext(std::uintptr_t context) override;

    // The operations the host's registrations call.

    // Reads the binding file into the table, then the names file beside it. The
    // table's own bindings win over the file's: at load it is empty, and at a reload
    // (gv_reload, "Load again") it holds the player's latest word, made while the
    // file could not be read or written.
    void loadBindings() CALLS_HOST;
    // Saves the binding file, then the names file.
    void saveBindings() CALLS_HOST;
    // Saves the names file alone: a read changed only what Gorvane remembers.
    void saveNames() CALLS_HOST;

    void handleEquipPreset(ActorWrapper caller, void* parameters, std::string eventName) CALLS_HOST;
    void handleEnabledChanged(std::string oldValue, CVarWrapper variable) CALLS_HOST;
    void handleVerboseChanged(std::string oldValue, CVarWrapper variable) CALLS_HOST;
    void handleFollowChanged(std::string oldValue, CVarWrapper variable) CALLS_HOST;
    void handleBind(std::vector<std::string> arguments) CALLS_HOST;
    void handleUnbind(std::vector<std::string> arguments) CALLS_HOST;
    void handleList(std::vector<std::string> arguments) CALLS_HOST;
    void handleApply(std::vector<std::string> arguments) CALLS_HOST;
    void handleApplyNumbered(std::int32_t slot, std::vector<std::string> arguments) CALLS_HOST;
    void handleBindCurrent(std::vector<std::string> arguments) CALLS_HOST;
    // Binds the code Item Mod wears now to the slot (none: the equipped one), for
    // gv_bind_current and the page's "Bind current look" button (`pressed`: what it
    // did is said on the page, not in the console). Either way the page says it under
    // the button: a line there that told of an earlier press would contradict the table.
    void bindCurrentLook(std::optional<std::int32_t> slot, bool pressed) CALLS_HOST;
    void handleReload(std::vector<std::string> arguments) CALLS_HOST;
    // gv_report: the garage is read on the game thread, then the block is printed.
    void handleReport(std::vector<std::string> arguments) CALLS_HOST;

private:
    // Tests and benchmarks read and set the fields through this one class
    // (tests/support/PluginFields.h), under stateMutex as the plug-in does.
    friend class PluginFieldAccess;

    // The 0/1 variables the plug-in follows.
    enum class Switch { Enabled, Verbose, Follow };

    // A code on its way to the console, copied under the lock: the table may
    // change once the lock is let go, while the command lines are sent.
    struct PendingApply {
        gorvane::AppliedCode applied;
        std::string code;
    };

    // What a change left to do once the lock is let go.
    struct Followup {
        gorvane::ChangeOutcome outcome;
        bool answering = false; // gv_verbose was 1
        std::optional<PendingApply> apply;
        // What a read of the garage told, said after the outcome's lines.
        std::vector<gorvane::ToldLine> told;
        bool namesChanged = false; // the garage memory changed: save the names file
        bool readGarage = false;   // a binding was made: its preset's name is read
    };

    //--- The one path of every change and command (Gorvane.cpp, "Changes")
    template <typename Body>
    void guarded(Body&& body);
    template <typename Step>
    Followup changeUnderLock(Step&& step) REQUIRES(!stateMutex);
    template <typename Step, typename Note>
    Followup changeUnderLock(Step&& step, Note&& note) REQUIRES(!stateMutex);
    template <typename Step>
    void runChange(Step&& step) CALLS_HOST;
    Followup followupOf(gorvane::ChangeOutcome outcome) REQUIRES(stateMutex);
    void finish(const Followup& followup) CALLS_HOST;

    // Ends what presses left on the page: every change does (followupOf), and so
    // does a load, which may bring a binding back from the file.
    void endPressNotes() REQUIRES(!stateMutex);

    //--- Under the lock
    void clearPressNotes() REQUIRES(stateMutex);
    // Applies a list read from the garage (bindings/GarageFollow.h); none changes
    // nothing. Following waits while either file could not be read.
    gorvane::ChangeOutcome applyGarageRead(const std::optional<std::vector<std::string>>& read,
                                           gorvane::GarageFollowOutcome& followed) REQUIRES(stateMutex);
    // The slot's code to send, if it has one, noted as the last apply.
    std::optional<PendingApply> takeApply(std::int32_t slot) REQUIRES(stateMutex);
    // The steps of a save, in its turn under the save lock. The player may have
    // changed the file since Gorvane last read or wrote it (restored a backup,
    // edited it by hand): it is taken first.
    void takeChangedFile(const std::filesystem::path& file, std::vector<std::string>& said)
        REQUIRES(saveMutex, !stateMutex);
    // Lines a load left out that are still only in the file go beside it first;
    // while they cannot, the save writes them back.
    void keepLinesStillInFile(const std::filesystem::path& file, std::vector<std::string>& said)
        REQUIRES(saveMutex, !stateMutex);
    void writeTable(const std::filesystem::path& file, std::vector<std::string>& said) REQUIRES(saveMutex, !stateMutex);
    // The names file's load and save, each in its turn under the save lock.
    void takeNamesFile(const std::filesystem::path& file, std::vector<std::string>& said)
        REQUIRES(saveMutex, !stateMutex);
    // Takes the names file's bytes as read: the file, except what changed in
    // Gorvane since it last held Gorvane's word.
    void takeNamesBytes(const std::string& bytes, std::vector<std::string>& said) REQUIRES(stateMutex);
    void writeNames(const std::filesystem::path& file, std::vector<std::string>& said) REQUIRES(saveMutex, !stateMutex);
    // Copies the names file's left-out lines beside it if some are still to copy;
    // false while they cannot be, which holds the names save.
    bool keepNameLines(const std::filesystem::path& file, std::vector<std::string>& said)
        REQUIRES(saveMutex, !stateMutex);
    bool fileUnread() REQUIRES(!stateMutex);
    // What a save writes: the lines kept back into the file, then the table.
    std::string fileBytesNow() REQUIRES(stateMutex);
    // Takes the file as read, by the player's-file rule, and keeps its left-out
    // lines; changed when the file lacks what only a save gives it.
    gorvane::ChangeOutcome takeFile(const std::filesystem::path& file, const gorvane::FileRead& read)
        REQUIRES(saveMutex, !stateMutex);
    void storeSwitch(Switch which, bool value) REQUIRES(stateMutex);

    //--- Calls into the host
    void log(const std::string& line) CALLS_HOST;
    std::filesystem::path bindingFileLocation() CALLS_HOST;
    // Loads the file; a reload's answer says what it loaded.
    void readBindingFile(bool reloading) CALLS_HOST;
    void sendApply(const PendingApply& apply, bool verbose) CALLS_HOST;
    // Item Mod's code worn now; none when its variable is not registered.
    std::optional<std::string> readWornCode() CALLS_HOST;
    // Registers a 0/1 variable that the switch follows, restoring a saved value.
    void registerSwitch(Switch which, const char* name, const char* defaultValue, const char* description) CALLS_HOST;
    void followSwitch(Switch which, CVarWrapper& variable) CALLS_HOST;
    void setSwitchVariable(const char* name, bool value) CALLS_HOST;
    // Work handed to the game thread, at most one of each kind pending: a read of the
    // garage's list, and gv_report's, which prints the block after the read.
    enum class PostedWork { GarageRead, Report };
    void postGarageRead() CALLS_HOST;
    void postToGameThread(PostedWork work) CALLS_HOST;
    // That work, on the game thread: the read, applied as any read is; nothing after
    // an unload.
    void runPosted(PostedWork work, GameWrapper& game) CALLS_HOST;
    // gv_report's block, its garage read applied as any read is.
    void report(GameWrapper& game) CALLS_HOST;
    // The equip's read, on the game thread: the name at the slot, and the whole list
    // only when that may show a change; none when nothing was read whole.
    std::optional<std::vector<std::string>> readForEquip(std::int32_t slot,
                                                         const gorvane::EquipCheck& check) CALLS_HOST;
    // A read applied under the lock, then `more` (the equip's own step), and what
    // both ask for done once the lock is let go.
    template <typename More>
    void finishGarageRead(const std::optional<std::vector<std::string>>& read, More&& more) CALLS_HOST;

    // Tells a test's listener the save step reached, if one listens.
    void saveReached(gorvane::SaveStep step);

    // Saves run one at a time and in the order they take it; a save holds the state
    // lock only while it formats the bytes, so an equip never waits for a disk.
    gorvane::Mutex saveMutex ACQUIRED_BEFORE(stateMutex);
    gorvane::Mutex stateMutex;

    gorvane::BindingTable bindings GUARDED_BY(stateMutex);
    // "None" is a value no slot can have: slot -1 is a slot like any other.
    std::optional<std::int32_t> equippedSlot GUARDED_BY(stateMutex); // none until an equip is reported
    std::optional<std::int32_t> editingSlot GUARDED_BY(stateMutex);  // none: no binding in edit mode
    std::string newCodeBuffer GUARDED_BY(stateMutex);                // the new-binding form's code field
    std::string editCodeBuffer GUARDED_BY(stateMutex);               // the edit form's code field
    bool enabled GUARDED_BY(stateMutex) = true;
    bool verbose GUARDED_BY(stateMutex) = false; // gv_verbose: every command answers in the console
    gorvane::AddFeedback addFeedback GUARDED_BY(stateMutex);
    // What a press left on the page: each holds until another change of the table
    // (followupOf ends them), or a load of the file.
    gorvane::BindCurrentFeedback bindCurrentFeedback GUARDED_BY(stateMutex);
    std::optional<gorvane::RemovedBinding> undoOffer GUARDED_BY(stateMutex);
    std::optional<gorvane::AppliedCode> lastApplied GUARDED_BY(stateMutex); // none until a code is applied
    // Set by a load that found the file but could not read it; every save is then
    // refused until the next load, so the bindings in it are never written over.
    bool bindingFileUnread GUARDED_BY(stateMutex) = false;
    // The file's full path in UTF-8, as the last load found it: the page's warning
    // names it on every frame without asking the host.
    std::string bindingFilePath GUARDED_BY(stateMutex);
    // Lines the last load left out that are not yet copied beside the file: every
    // save first tries to copy them, and is refused while it cannot.
    gorvane::UnreadLines uncopiedLines GUARDED_BY(stateMutex);
    // Where those lines are kept, or why saves are held, for the page; empty when
    // the last load left no line out.
    std::string unreadLinesNote GUARDED_BY(stateMutex);
    // What the last save that failed said, until a save succeeds; the page shows it.
    std::string saveFailure GUARDED_BY(stateMutex);
    // The player's changes since the last save that succeeded, numbered by
    // `changeCount`: a file taken again keeps them over its own word.
    gorvane::PlayerChanges changedSinceSave GUARDED_BY(stateMutex);
    std::uint64_t changeCount GUARDED_BY(stateMutex) = 0;
    // What the file held when Gorvane last read or wrote it (none: there was no
    // file): other bytes before a save mean the player changed it.
    std::optional<std::string> knownFileBytes GUARDED_BY(saveMutex);
    // A test's listener to the steps of every save (tests/support/PluginFields.h).
    std::atomic<gorvane::SaveSteps*> saveSteps{nullptr};

    // The garage as last read: its list, the bindings named and those set aside;
    // the names file mirrors it (bindings/GarageMemory.h).
    gorvane::GarageMemory garage GUARDED_BY(stateMutex);
    bool follow GUARDED_BY(stateMutex) = true; // gv_follow_presets
    // Following was switched on: the next read learns the garage and moves nothing.
    bool learnBeforeFollowing GUARDED_BY(stateMutex) = false;
    // The lines the last read that told something told, for the page.
    std::vector<std::string> garageNotes GUARDED_BY(stateMutex);
    // A read of the list is handed to the game thread and has not started: no other is.
    bool garageReadPending GUARDED_BY(stateMutex) = false;
    bool reportPending GUARDED_BY(stateMutex) = false; // the same, for gv_report's work
    // Set by onUnload: work on the game thread that runs later does nothing.
    bool unloaded GUARDED_BY(stateMutex) = false;
    std::uint64_t equipCount GUARDED_BY(stateMutex) = 0;
    std::optional<std::int32_t> lastEquipIndex GUARDED_BY(stateMutex);
    // The names file's own state, as the binding file's above: unread (saves refused
    // and following paused until a load reads it), its path, the lines a load left
    // out and not yet copied beside it with their note, and the last save's failure.
    bool namesFileUnread GUARDED_BY(stateMutex) = false;
    std::string namesFilePath GUARDED_BY(stateMutex);
    gorvane::UnreadLines uncopiedNameLines GUARDED_BY(stateMutex);
    std::string nameLinesNote GUARDED_BY(stateMutex);
    std::string namesSaveFailure GUARDED_BY(stateMutex);
    // What the names file held when Gorvane last read or wrote it (none: no file),
    // and that as a memory: a file taken again keeps what changed since over it.
    std::optional<std::string> knownNamesBytes GUARDED_BY(saveMutex);
    gorvane::GarageMemory namesSaved GUARDED_BY(stateMutex);
    // Written once by holdWeakly, before the host calls anything; only read after.
    std::weak_ptr<Gorvane> self;
};
