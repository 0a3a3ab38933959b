// Gorvane: applies the item-mod code bound to a garage preset when the game
// equips that preset. The one plugin object: its fields and the operations the
// host and its registrations call. Each operation is a thin call into bindings/
// (the table, its file, preset switching, the console commands) or ui/ (the page).
//
// Threads: the loader draws the page on its render thread while the equip hook
// runs on the game thread, and console commands and variable callbacks may come on
// either. Every entry point holds `stateMutex` while it reads or writes the fields
// below it, and lets go before any call into the host: the host may call straight
// back into the plug-in on the same thread (the page's checkbox sets gv_enabled,
// whose change callback runs inside that call), and its own locks are unknown.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/BakkesModPlugin.h"
#include "bindings/BindingFile.h"
#include "bindings/BindingTable.h"
#include "bindings/ConsoleCommands.h"
#include "ui/SettingsPanel.h"

class CVarWrapper;
class ActorWrapper;

class Gorvane : public BakkesMod::Plugin::BakkesModPlugin, public BakkesMod::Plugin::PluginSettingsWindow {
public:
    Gorvane();
    ~Gorvane() override;

    void onLoad() override;
    void onUnload() override;

    void drawSettings() override;
    std::string panelName() override;
    void setUiContext(std::uintptr_t context) override;

    // The operations the host's registrations call.

    // Reads the binding file into the table. The table's own bindings win over the
    // file's: at load it is empty, and at a reload (gv_reload, "Load again") it holds
    // the player's latest word, made while the file could not be read or written.
    void loadBindings();
    void saveBindings();

    void handleEquipPreset(ActorWrapper caller, void* parameters, std::string eventName);
    void handleEnabledChanged(std::string oldValue, CVarWrapper variable);
    void handleVerboseChanged(std::string oldValue, CVarWrapper variable);
    void handleBind(std::vector<std::string> arguments);
    void handleUnbind(std::vector<std::string> arguments);
    void handleList(std::vector<std::string> arguments);
    void handleApply(std::vector<std::string> arguments);
    void handleApplyNumbered(std::int32_t slot, std::vector<std::string> arguments);
    void handleBindCurrent(std::vector<std::string> arguments);
    // Binds the code Item Mod wears now to the slot (none: the equipped one), for
    // gv_bind_current and the page's "Bind current look" button.
    void bindCurrentLook(std::optional<std::int32_t> slot);
    void handleReload(std::vector<std::string> arguments);

private:
    // Logs a bind's refusal and saves a changed table, with no lock held.
    void finishBind(const gorvane::BindOutcome& outcome, bool answering);

    // Tests and benchmarks read and set the fields through this one class
    // (tests/support/PluginFields.h), under stateMutex as the plug-in does.
    friend class PluginFieldAccess;

    // A code on its way to the console, copied under the lock: the table may
    // change once the lock is let go, while the command lines are sent.
    struct PendingApply {
        std::int32_t slot;
        std::string code;
        bool verbose;
    };
    // Under stateMutex: the slot's code to send, if it has one, noted as the last apply.
    std::optional<PendingApply> takeApply(std::int32_t slot);
    // Without the lock: sends it, or holds it back, with its log line.
    void sendApply(const PendingApply& apply);
    // Registers a 0/1 variable that `field` follows, restoring a saved value.
    void registerSwitch(const char* name, const char* defaultValue, const char* description, bool Gorvane::*field,
                        void (Gorvane::*onChange)(std::string, CVarWrapper));
    void followSwitch(bool Gorvane::*field, CVarWrapper& variable);
    // gv_apply and gv_apply_N, called with the lock held by `guard`: sends the
    // target's code, or answers why there is none; lets go of the lock first.
    void applyAsked(const gorvane::ApplyTarget& target, std::unique_lock<std::mutex>& guard);
    // Logs a command's reply: the answer only at gv_verbose 1.
    void logReply(const std::string& answer, const std::string& always, bool verbose);

    // Saves run one at a time and in the order they take it; a save holds the state
    // lock only while it formats the bytes, so an equip never waits for a disk.
    std::mutex saveMutex;
    std::mutex stateMutex;
    // Guarded by stateMutex:
    gorvane::BindingTable bindings;
    // "None" is a value no slot can have: slot -1 is a slot like any other.
    std::optional<std::int32_t> equippedSlot; // none until an equip is reported
    std::optional<std::int32_t> editingSlot;  // none: no binding in edit mode
    std::string newCodeBuffer;                // the new-binding form's code field
    std::string editCodeBuffer;               // the edit form's code field
    bool enabled = true;
    bool verbose = false; // gv_verbose: every command answers in the console
    gorvane::AddFeedback addFeedback;
    std::optional<gorvane::AppliedCode> lastApplied; // none until a code is applied
    // Set by a load that found the file but could not read it; every save is then
    // refused until the next load, so the bindings in it are never written over.
    bool bindingFileUnread = false;
    // The file's full path in UTF-8, as the last load found it: the page's warning
    // names it on every frame without asking the host.
    std::string bindingFilePath;
    // Lines the last load left out that are not yet copied beside the file: every
    // save first tries to copy them, and is refused while it cannot.
    gorvane::UnreadLines uncopiedLines;
    // Where those lines are kept, or why saves are held, for the page; empty when
    // the last load left no line out.
    std::string unreadLinesNote;
    // What the last save that failed said, until a save succeeds; the page shows it.
    std::string saveFailure;
};
