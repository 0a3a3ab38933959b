// Header labels, shown codes and the preset number range of the settings panel.
#include "PanelText.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <cstring>

// Built by hand rather than with snprintf: one label per binding per frame, and
// formatting was a fifth of the page's frame at 50 bindings.
HeaderLabel headerLabel(std::int32_t slot, bool equipped) {
    constexpr std::string_view kPrefix = "Preset ";
    constexpr std::string_view kEquipped = " (Equipped)";
    HeaderLabel label;
    char* const end = label.text + sizeof label.text;
    char* at = std::copy(kPrefix.begin(), kPrefix.end(), label.text);
    at = std::to_chars(at, end, presetNumber(slot)).ptr;
    if (equipped) {
        at = std::copy(kEquipped.begin(), kEquipped.end(), at);
    }
    *at = '\0';
    return label;
}

ShownCode shownCode(std::string_view code) {
    constexpr std::string_view kEllipsis = "...";
    ShownCode shown = {};
    if (code.size() <= kShownCodeLimit) {
        std::memcpy(shown.text, code.data(), code.size());
        return shown;
    }
    const std::size_t kept = kShownCodeLimit - kEllipsis.size();
    std::memcpy(shown.text, code.data(), kept);
    std::memcpy(shown.text + kept, kEllipsis.data(), kEllipsis.size());
    return shown;
}

void copyCodeToBuffer(std::string_view code, char* buffer, std::size_t size) {
    const std::size_t copied = std::min(code.size(), size - 1);
    std::memcpy(buffer, code.data(), copied);
    std::memset(buffer + copied, 0, size - copied);
}

int clampPresetNumber(int number) {
    if (number < 1) {
        return 1;
    }
    if (number > 50) {
        return 50;
    }
    return number;
}
