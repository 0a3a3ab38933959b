// A small UI driver over Dear ImGui's test-engine item hooks. It runs real frames
// of a page inside a host window (a HeadlessFrame), records every item Dear ImGui adds (rectangle,
// identity, label, status, the style colours in force), reads back the text the
// frame drew, and clicks, types and hovers through ImGuiIO input as a player's
// mouse and keyboard would. A failed IM_ASSERT fails the running test.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sandbox/drawntext/DrawnText.h"
#include "tests/support/HeadlessFrame.h"
#include "tests/support/UiHooks.h"

// One item as Dear ImGui reported it during the last frame.
struct UiItem {
    ImGuiID id = 0;
    ImRect rect;
    ImRect clipRect;   // the visible part of its window when it was added
    std::string label; // as the widget reported it; empty for widgets that report none
    ImGuiItemStatusFlags flags = 0;
    ImGuiID windowId = 0;
    std::string windowName;
    ImVec4 colours[ImGuiCol_COUNT] = {}; // the style's colours when the item was added

    bool checked() const { return (flags & ImGuiItemStatusFlags_Checked) != 0; }
    bool opened() const { return (flags & ImGuiItemStatusFlags_Opened) != 0; }
};

// The identities pushed with PushID between a window's root and an item,
// outermost first: IdScope().push(3) is the scope inside PushID(3).
class IdScope {
public:
    IdScope& push(int id);
    IdScope& push(std::string id);
    // The identity Dear ImGui gives an item of this label in this scope of a window.
    ImGuiID idOf(const char* label, ImGuiID windowId) const;

private:
    std::vector<std::variant<int, std::string>> ids;
};

class UiDriver {
public:
    using Page = std::function<void()>;

    // The page is drawn inside the host window, which fills the display, on every frame.
    explicit UiDriver(Page page, const ImVec2& displaySize = ImVec2(1280, 1000));
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    ImGuiContext* context() const { return hostFrame.context(); }

    // One frame with the input as it stands.
    void frame();
    // Whether the item hooks record (they allocate; a test that counts allocations turns them off).
    void setRecording(bool recording);

    // What the last frame showed.
    const std::vector<UiItem>& items() const { return frameItems; }
    const UiItem* find(const char* label, const IdScope& scope = {}) const;
    const UiItem& item(const char* label, const IdScope& scope = {}) const; // throws when absent
    const std::vector<DrawnText>& texts() const { return frameTexts; }
    // Everything the last frame handed to the renderer.
    const ImDrawData& drawData() const { return *hostFrame.drawData(); }
    // The first run of exactly this text in a window whose name starts with `window`.
    const DrawnText* findText(std::string_view text, std::string_view window = {}) const;
    // Every run drawn inside the rectangle, joined in draw order (e.g. the text in a field).
    std::string textWithin(const ImRect& rect) const;
    // The text of the field being edited; throws when no text field is active.
    std::string editedText() const;

    // Input. A move takes one frame; hovering rests there for a second one; a
    // click moves, presses and releases (three frames), so the press takes effect
    // in the last of them.
    void moveMouse(const ImVec2& position);
    void hover(const ImVec2& position);
    // Hovering or clicking an item that is scrolled or clipped out of view throws:
    // the mouse would land on something else.
    void hover(const char* label, const IdScope& scope = {});
    void hover(const DrawnText& text);
    void click(const char* label, const IdScope& scope = {});
    void click(const ImVec2& position);
    // A click on drawn text lands on whatever item lies under it.
    void click(const DrawnText& text);
    // One frame with the wheel turned by this many notches where the mouse stands
    // (positive: up the page).
    void wheel(float notches);
    void holdCtrl(bool held);
    void type(std::string_view text); // one frame with these characters queued
    void press(ImGuiKey key);         // down for one frame, up in the next
    void setClipboard(const char* text);

private:
    static void recordItemAdd(void* driver, ImGuiContext& context, const ImRect& rect, ImGuiID id);
    static void recordItemInfo(void* driver, ImGuiContext& context, ImGuiID id, const char* label,
                               ImGuiItemStatusFlags flags);
    UiItem& recordItem(ImGuiContext& context, const ImRect& rect, ImGuiID id);
    ImVec2 pointOn(const char* label, const IdScope& scope) const;
    void recoverFrame();

    Page page;
    UiHooks hooks = {}; // outlives the context that points to it
    HeadlessFrame hostFrame;
    float nextFrameTime;
    std::vector<UiItem> frameItems;
    std::vector<DrawnText> frameTexts;
    bool recording = true;
};
