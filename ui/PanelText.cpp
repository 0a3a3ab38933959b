// Header labels, shown codes and the preset number range of the settings panel.
#include "PanelText.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

HeaderLabel headerLabel(std::int32_t slot, bool equipped) {
    HeaderLabel label;
    std::snprintf(label.text, sizeof label.text, equipped ? "Preset %" PRId64 " (Equipped)" : "Preset %" PRId64,
                  presetNumber(slot));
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
