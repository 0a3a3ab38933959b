// The plug-in's page inside the host's settings window, drawn afresh on every
// frame with Dear ImGui into the context the host handed over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bindings/BindingChanges.h"
#include "bindings/BindingTable.h"
#include "bindings/GarageMemory.h"
#include "bindings/Mutex.h"
#include "bindings/PresetSwitching.h"

namespace gorvane {

// What the last "Add Binding" press left to say under the form.
struct AddFeedback {
    bool askedForCode = false;             // pressed with an empty or blank field
    std::optional<std::int32_t> addedSlot; // the slot the last add bound
};

// What the last "Bind current look" or gv_bind_current did, said under the button
// while its preset is the equipped one, until another change of the table.
struct BindCurrentFeedback {
    std::optional<std::int32_t> slot;  // the preset it was for; none: nothing to say
    std::string done;                  // what was bound, and the code it replaced
    std::vector<std::string> warnings; // why nothing was bound, or why it is never applied
};

// A binding the page's "Remove" took: "Undo" binds it back until another change
// of the table.
struct RemovedBinding {
    std::int32_t slot;
    std::string code;
};

// The host's render thread, where the page is drawn: what the page keeps between
// frames is its alone, and the host's draw call asserts it.
extern ThreadRole renderThread;

// What the page changes, taken as Dear ImGui's widgets take what they change. All
// of it belongs to the plug-in and lasts from frame to frame; the page itself keeps
// only the new binding's preset number and the equipped slot it last drew. Built
// by a constructor, so the thread-safety analysis checks that whoever passes the
// plug-in's fields holds their lock.
struct SettingsPanelEdits {
    SettingsPanelEdits(BindingTable& table, std::optional<std::int32_t>& editing, std::string& newCode,
                       std::string& editCode, bool& enabledSwitch, bool& verboseSwitch, AddFeedback& feedback,
                       GarageMemory& garageMemory, bool& followSwitch, std::vector<std::string>& notes)
        : bindings(table), editingSlot(editing), newCodeBuffer(newCode), editCodeBuffer(editCode),
          enabled(enabledSwitch), verbose(verboseSwitch), addFeedback(feedback), garage(garageMemory),
          followPresets(followSwitch), garageNotes(notes) {}

    BindingTable& bindings;
    std::optional<std::int32_t>& editingSlot; // none: no binding in edit mode
    // The code fields' texts, of any length: each field resizes its string as its
    // text changes. "Edit" fills the edit field with editFieldText of the code.
    std::string& newCodeBuffer;
    std::string& editCodeBuffer;
    bool& enabled;
    bool& verbose; // gv_verbose's checkbox
    AddFeedback& addFeedback;
    // The garage's names as last read, shown beside the bindings; the bindings set
    // aside, which the player binds again or removes from the page.
    GarageMemory& garage;
    bool& followPresets; // gv_follow_presets' checkbox
    // What the reads of the garage told, until "Dismiss".
    std::vector<std::string>& garageNotes;
};

// What the page shows of the names file, beside the garage it keeps (in the edits).
struct GarageView {
    bool paused;          // a file could not be read: no binding moves until a load reads it
    bool namesFileUnread; // the names file could not be read
    const std::string& namesFilePath;
    const std::string& namesLinesNote;   // where its left-out lines are kept, or why names saves are held
    const std::string& namesSaveFailure; // what the last names save said when it failed
};

// What the page only shows; built by a constructor, as the edits are.
struct SettingsPanelView {
    SettingsPanelView(std::optional<std::int32_t> equipped, bool fileUnread, const std::string& filePath,
                      const std::string& linesNote, const std::string& failure, std::optional<AppliedCode> applied,
                      const BindCurrentFeedback& bindCurrent, const std::optional<RemovedBinding>& removed,
                      const GarageView& garageView)
        : equippedSlot(equipped), bindingFileUnread(fileUnread), bindingFilePath(filePath), unreadLinesNote(linesNote),
          saveFailure(failure), lastApplied(applied), bindCurrentFeedback(bindCurrent), undoOffer(removed),
          garage(garageView) {}

    // "None" is a value no slot can have, so a binding of slot -1 is drawn like any other.
    std::optional<std::int32_t> equippedSlot; // none: no equip reported yet
    bool bindingFileUnread;                   // shows the warning that nothing is saved
    const std::string& bindingFilePath;       // the file the warning and Help name, as the load found it
    // Where the lines the load left out are kept, or why saves are held; empty: none.
    const std::string& unreadLinesNote;
    const std::string& saveFailure;         // what the last save said when it failed; empty once one succeeds
    std::optional<AppliedCode> lastApplied; // none: no code applied yet
    const BindCurrentFeedback& bindCurrentFeedback;
    const std::optional<RemovedBinding>& undoOffer; // none: nothing to undo
    const GarageView& garage;
};

// What the plug-in must do once the page is drawn.
struct SettingsPanelRequests {
    ChangeOutcome change;        // what a press did to the table
    bool enabledClicked = false; // the checkbox flipped `enabled`
    bool verboseClicked = false; // the checkbox flipped `verbose`
    bool reloadBindings = false; // "Load again": load the binding file again
    bool followClicked = false;  // the checkbox flipped `followPresets`
    // The page was opened (it was not drawn on the frame before): the garage's names
    // are to be read again.
    bool readGarage = false;
    bool asideChanged = false; // a set-aside binding was bound again or removed
    // "Bind current look to Preset N" was pressed for this slot: bind the code Item
    // Mod wears now, which only the host can tell.
    std::optional<std::int32_t> bindCurrentSlot;
    // What "Remove" took, for "Undo" to bind back; "Undo" itself is a change.
    std::optional<RemovedBinding> removed;
};

// Every press that changes the table goes through bindings/BindingChanges.h, in
// the frame, so the page draws the table as the press left it.
SettingsPanelRequests drawSettingsPanel(SettingsPanelEdits& edits, const SettingsPanelView& view)
    REQUIRES(renderThread);

} // namespace gorvane
