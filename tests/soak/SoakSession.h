// The product as the soak drives it: a sandbox session with the test build of
// Gorvane loaded, its settings page drawn into the UI driver's frames, and the
// player's input on that page (clicks, typing, the mouse wheel over the list).
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/SandboxSession.h"
#include "tests/support/UiDriver.h"

// How typing or pasting treats the text already in a field.
enum class FieldEdit { Append, Replace, Clear };
// How the new text reaches the field: typed, or pasted with Ctrl+V.
enum class FieldInput { Typed, Pasted };

class SoakSession : public SandboxSession {
public:
    // Loads the plug-in with the preset number field at 1, where a fresh library has it.
    SoakSession();

    // Unloads and loads the plug-in; true when the library really left the process in between.
    bool reload();

    // Clicks an item of the page once the page is at rest; an item of the list is
    // first brought into view by turning the mouse wheel over the list.
    void click(const char* label, const IdScope& scope = {});
    // Clicks into a text field (in the list or not), edits its text and leaves it
    // with Enter, so that no field is still being edited when the step ends.
    void editField(const char* field, const IdScope& scope, FieldEdit edit, FieldInput input, const std::string& text);
    // Steps the preset number with its "-" or "+" button, by 100 with Ctrl held.
    void stepPresetNumber(const char* button, bool fast);
    // Types a number into the preset number field and leaves it with Enter.
    void typePresetNumber(const std::string& typed);

    int librariesUnloaded = 0; // reloads in which the library really left the process
    UiDriver driver{[this] {
        host.drawSettingsPage(reinterpret_cast<std::uintptr_t>(driver.context()),
                              [](BakkesMod::Plugin::PluginSettingsWindow& page) { page.drawSettings(); });
    }};

private:
    // Loads the library; the host hands its page the driver's context. Unlike
    // SandboxSession::load, it keeps what loading printed: the soak checks it.
    void loadPage();
    // The item once it has stopped moving. When the list's content changes height,
    // Dear ImGui moves its scroll position a frame later; a player sees the page
    // at rest before clicking into it.
    const UiItem& settledItem(const char* label, const IdScope& scope);
    void scrollIntoView(const char* label, const IdScope& scope);
};

// Identity scopes of the panel's items.
inline IdScope inBinding(std::int32_t slot) {
    return IdScope().push(slot);
}
inline IdScope inNumberField() {
    return IdScope().push("##newslot");
}
