// Loading, reloading and the player's input on the settings page.
#include "tests/soak/SoakSession.h"

#include <link.h>

#include <optional>
#include <stdexcept>
#include <system_error>

namespace {

// More notches than any list the soak builds needs to scroll from end to end.
constexpr int kMaxWheelNotches = 200;
// A layout comes to rest within a frame or two; more means something keeps moving.
constexpr int kMaxSettlingFrames = 10;

bool sameRect(const ImRect& a, const ImRect& b) {
    return a.Min.x == b.Min.x && a.Min.y == b.Min.y && a.Max.x == b.Max.x && a.Max.y == b.Max.y;
}

// Whether the dynamic linker still has the library mapped into the process.
bool libraryMapped(const std::filesystem::path& library) {
    struct Search {
        const std::filesystem::path* library;
        bool found;
    } search{&library, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& s = *static_cast<Search*>(data);
            std::error_code ignored;
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0' &&
                std::filesystem::equivalent(info->dlpi_name, *s.library, ignored)) {
                s.found = true;
            }
            return s.found ? 1 : 0;
        },
        &search);
    return search.found;
}

} // namespace

SoakSession::SoakSession() : SandboxSession(GORVANE_UITEST_PLUGIN_PATH) {
    // A library that an earlier session could not unload still holds that
    // session's preset number; every soak starts from 1.
    const bool resident = libraryMapped(library);
    loadPage();
    if (resident) {
        typePresetNumber("1");
    }
}

void SoakSession::loadPage() {
    if (!host.loadPlugin(library)) {
        throw std::runtime_error("the plug-in did not load");
    }
}

bool SoakSession::reload() {
    // Else "not mapped" below would say nothing.
    if (!libraryMapped(library)) {
        throw std::runtime_error("the loaded library is not found among the process's mappings");
    }
    host.unloadPlugin();
    const bool unloaded = !libraryMapped(library);
    librariesUnloaded += unloaded ? 1 : 0;
    loadPage();
    return unloaded;
}

const UiItem& SoakSession::settledItem(const char* label, const IdScope& scope) {
    std::optional<ImRect> before;
    for (int frame = 0; frame < kMaxSettlingFrames; ++frame) {
        driver.frame();
        const UiItem* item = driver.find(label, scope);
        if (item != nullptr && before && sameRect(*before, item->rect)) {
            return *item;
        }
        before = item ? std::optional<ImRect>(item->rect) : std::nullopt;
    }
    throw std::runtime_error(std::string("no item \"") + label + "\" at rest on the page");
}

void SoakSession::scrollIntoView(const char* label, const IdScope& scope) {
    for (int notch = 0;; ++notch) {
        const UiItem& item = settledItem(label, scope);
        const ImVec2 centre = item.rect.GetCenter();
        if (item.clipRect.Contains(centre)) {
            return;
        }
        if (notch == kMaxWheelNotches) {
            throw std::runtime_error(std::string("the list does not scroll \"") + label + "\" into view");
        }
        const ImVec2 overList = item.clipRect.GetCenter();
        const float wheel = centre.y < item.clipRect.Min.y ? 1.0f : -1.0f;
        driver.moveMouse(overList);
        driver.context()->IO.MouseWheel = wheel;
        driver.frame();
    }
}

void SoakSession::click(const char* label, const IdScope& scope) {
    scrollIntoView(label, scope);
    driver.click(label, scope);
}

void SoakSession::editField(const char* field, const IdScope& scope, FieldEdit edit, FieldInput input,
                            const std::string& text) {
    click(field, scope);
    if (edit == FieldEdit::Append) {
        driver.press(ImGuiKey_End);
    } else {
        driver.holdCtrl(true);
        driver.press(ImGuiKey_A);
        driver.holdCtrl(false);
        if (edit == FieldEdit::Clear) {
            driver.press(ImGuiKey_Backspace);
        }
    }
    if (input == FieldInput::Pasted) {
        driver.setClipboard(text.c_str());
        driver.holdCtrl(true);
        driver.press(ImGuiKey_V);
        driver.holdCtrl(false);
    } else if (!text.empty()) {
        driver.type(text);
    }
    driver.press(ImGuiKey_Enter);
}

void SoakSession::stepPresetNumber(const char* button, bool fast) {
    scrollIntoView(button, inNumberField());
    driver.holdCtrl(fast);
    driver.click(button, inNumberField());
    driver.holdCtrl(false);
}

void SoakSession::typePresetNumber(const std::string& typed) {
    click("##newslot"); // the field selects all of its text when it is activated
    driver.type(typed);
    driver.press(ImGuiKey_Enter);
}
