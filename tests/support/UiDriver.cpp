// Frames, item records and input of the UI driver.
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

// Dear ImGui's own pace; a mouse move takes longer than a double-click, so two
// clicks on one spot stay two single clicks.
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kMoveTime = 0.5f;

class ImGuiAssertionFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void throwAssertionFailure(const char* expression, const char* file, int line) {
    throw ImGuiAssertionFailure(std::string("IM_ASSERT failed: ") + expression + " at " + file + ":" +
                                std::to_string(line));
}

} // namespace

IdScope& IdScope::push(int id) {
    ids.emplace_back(id);
    return *this;
}

IdScope& IdScope::push(std::string id) {
    ids.emplace_back(std::move(id));
    return *this;
}

ImGuiID IdScope::idOf(const char* label, ImGuiID windowId) const {
    // The same hashes as ImGuiWindow::GetID: a window's identity stack starts at its own id.
    ImGuiID seed = windowId;
    for (const auto& id : ids) {
        if (const int* number = std::get_if<int>(&id)) {
            seed = ImHashData(number, sizeof *number, seed);
        } else {
            seed = ImHashStr(std::get<std::string>(id).c_str(), 0, seed);
        }
    }
    return ImHashStr(label, 0, seed);
}

UiDriver::UiDriver(Page drawnPage, const ImVec2& displaySize)
    : page(std::move(drawnPage)), hostFrame(displaySize), nextFrameTime(kFrameTime) {
    ImGuiContext* g = context();
    hooks = {this, &recordItemAdd, &recordItemInfo, &throwAssertionFailure};
    g->IO.UserData = &hooks;
    for (int key = 0; key < ImGuiKey_COUNT; ++key) {
        g->IO.KeyMap[key] = key;
    }
}

void UiDriver::frame() {
    ImGuiIO& io = context()->IO;
    io.DeltaTime = nextFrameTime;
    nextFrameTime = kFrameTime;
    frameItems.clear();
    hostFrame.newFrame();
    try {
        hostFrame.hostWindow(page);
    } catch (const ImGuiAssertionFailure& failure) {
        ADD_FAILURE() << failure.what();
        recoverFrame();
    }
    hostFrame.render();
    frameTexts = readDrawnText(*hostFrame.drawData(), *io.Fonts->Fonts[0]);
}

void UiDriver::recoverFrame() {
    // Dear ImGui 1.75 cannot recover by itself: close what the page left open, so
    // the frame can end and the next begin. End() checks the stacks a window began
    // with after taking the window off the window stack; when that check failed,
    // the parent is current again.
    ImGuiContext& g = *context();
    g.CurrentWindow = g.CurrentWindowStack.back();
    g.WithinEndChild = false; // an EndChild() whose End() failed left it set
    for (;;) {
        ImGuiWindow* window = g.CurrentWindow;
        // The sizes Begin() saved: identities, groups, popups, colours, style
        // variables, fonts, in this order.
        const short* begun = window->DC.StackSizesBackup;
        while (window->IDStack.Size > begun[0]) {
            ImGui::PopID();
        }
        while (window->IDStack.Size < begun[0]) {
            window->IDStack.push_back(window->ID);
        }
        while (window->DC.GroupStack.Size > begun[1]) {
            ImGui::EndGroup();
        }
        if (g.ColorModifiers.Size > begun[3]) {
            ImGui::PopStyleColor(g.ColorModifiers.Size - begun[3]);
        }
        if (g.StyleModifiers.Size > begun[4]) {
            ImGui::PopStyleVar(g.StyleModifiers.Size - begun[4]);
        }
        while (g.FontStack.Size > begun[5]) {
            ImGui::PopFont();
        }
        // The first window is the implicit one that NewFrame began; EndFrame ends it.
        if (g.CurrentWindowStack.Size == 1) {
            return;
        }
        if ((window->Flags & ImGuiWindowFlags_ChildWindow) != 0) {
            ImGui::EndChild();
        } else {
            ImGui::End();
        }
    }
}

void UiDriver::setRecording(bool on) {
    recording = on;
}

UiItem& UiDriver::recordItem(ImGuiContext& g, const ImRect& rect, ImGuiID id) {
    UiItem& item = frameItems.emplace_back();
    item.id = id;
    item.rect = rect;
    item.clipRect = g.CurrentWindow->ClipRect;
    item.windowId = g.CurrentWindow->ID;
    item.windowName = g.CurrentWindow->Name;
    std::copy(std::begin(g.Style.Colors), std::end(g.Style.Colors), std::begin(item.colours));
    return item;
}

void UiDriver::recordItemAdd(void* driver, ImGuiContext& g, const ImRect& rect, ImGuiID id) {
    auto& self = *static_cast<UiDriver*>(driver);
    if (self.recording) {
        self.recordItem(g, rect, id);
    }
}

void UiDriver::recordItemInfo(void* driver, ImGuiContext& g, ImGuiID id, const char* label,
                              ImGuiItemStatusFlags flags) {
    auto& self = *static_cast<UiDriver*>(driver);
    if (!self.recording) {
        return;
    }
    UiItem* item = nullptr;
    for (auto it = self.frameItems.rbegin(); it != self.frameItems.rend() && item == nullptr; ++it) {
        if (it->id == id) {
            item = &*it;
        }
    }
    if (item == nullptr) {
        item = &self.recordItem(g, g.CurrentWindow->DC.LastItemRect, id);
    }
    item->label = label ? label : "";
    item->flags = flags;
}

const UiItem* UiDriver::find(const char* label, const IdScope& scope) const {
    for (auto it = frameItems.rbegin(); it != frameItems.rend(); ++it) {
        if (it->id == scope.idOf(label, it->windowId)) {
            return &*it;
        }
    }
    return nullptr;
}

const UiItem& UiDriver::item(const char* label, const IdScope& scope) const {
    const UiItem* found = find(label, scope);
    if (found == nullptr) {
        throw std::runtime_error(std::string("no item \"") + label + "\" in the last frame");
    }
    return *found;
}

const DrawnText* UiDriver::findText(std::string_view text, std::string_view window) const {
    for (const DrawnText& drawn : frameTexts) {
        if (drawn.text == text && std::string_view(drawn.window).substr(0, window.size()) == window) {
            return &drawn;
        }
    }
    return nullptr;
}

std::string UiDriver::textWithin(const ImRect& rect) const {
    std::string text;
    for (const DrawnText& drawn : frameTexts) {
        if (rect.Contains(drawn.rect)) {
            text += drawn.text;
        }
    }
    return text;
}

std::string UiDriver::editedText() const {
    const ImGuiInputTextState& state = context()->InputTextState;
    if (context()->ActiveId == 0 || state.ID != context()->ActiveId) {
        throw std::runtime_error("no text field is being edited");
    }
    // The wide edit buffer is always current; its UTF-8 copy is not.
    std::string text(static_cast<std::size_t>(state.CurLenW) * 4 + 1, '\0');
    const int length =
        ImTextStrToUtf8(text.data(), static_cast<int>(text.size()), state.TextW.Data, state.TextW.Data + state.CurLenW);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void UiDriver::moveMouse(const ImVec2& position) {
    context()->IO.MousePos = position;
    nextFrameTime = kMoveTime;
    frame();
}

void UiDriver::hover(const ImVec2& position) {
    moveMouse(position);
    // A window that appears (a tooltip) is hidden for its first frame while it
    // measures itself; resting on the spot for a second frame shows it.
    frame();
}

ImVec2 UiDriver::pointOn(const char* label, const IdScope& scope) const {
    const UiItem& target = item(label, scope);
    const ImVec2 centre = target.rect.GetCenter();
    if (!target.clipRect.Contains(centre)) {
        throw std::runtime_error(std::string("item \"") + label + "\" is out of view");
    }
    return centre;
}

void UiDriver::hover(const char* label, const IdScope& scope) {
    hover(pointOn(label, scope));
}

void UiDriver::hover(const DrawnText& text) {
    hover(text.rect.GetCenter());
}

void UiDriver::click(const char* label, const IdScope& scope) {
    click(pointOn(label, scope));
}

void UiDriver::click(const ImVec2& position) {
    moveMouse(position);
    context()->IO.MouseDown[0] = true;
    frame();
    context()->IO.MouseDown[0] = false;
    frame();
}

void UiDriver::click(const DrawnText& text) {
    click(text.rect.GetCenter());
}

void UiDriver::wheel(float notches) {
    // Dear ImGui clears the wheel at the end of the frame.
    context()->IO.MouseWheel = notches;
    frame();
}

void UiDriver::holdCtrl(bool held) {
    context()->IO.KeyCtrl = held;
}

void UiDriver::type(std::string_view text) {
    context()->IO.AddInputCharactersUTF8(std::string(text).c_str());
    frame();
}

void UiDriver::press(ImGuiKey key) {
    context()->IO.KeysDown[key] = true;
    frame();
    context()->IO.KeysDown[key] = false;
    frame();
}

void UiDriver::setClipboard(const char* text) {
    ImGui::SetCurrentContext(context());
    ImGui::SetClipboardText(text);
}
