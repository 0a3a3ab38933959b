// Header labels, shown codes and the preset number range of the settings panel.
#include "ui/PanelText.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <cstring>

namespace gorvane {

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

namespace {

struct Utf8Character {
    std::size_t length; // 0: the bytes start no well-formed sequence
    char32_t value;
};

// The well-formed UTF-8 sequence at the start of `bytes`: no overlong form, no
// surrogate, nothing beyond U+10FFFF.
Utf8Character firstCharacter(std::string_view bytes) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return {1, lead};
    }
    std::size_t length = 0;
    unsigned char low = 0x80; // the range of the byte after the lead
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {0, 0};
    }
    if (bytes.size() < length || byte(1) < low || byte(1) > high) {
        return {0, 0};
    }
    char32_t value = lead & (0x7Fu >> length);
    for (std::size_t at = 1; at < length; ++at) {
        if ((byte(at) & 0xC0) != 0x80) {
            return {0, 0};
        }
        value = (value << 6) | (byte(at) & 0x3Fu);
    }
    return {length, value};
}

} // namespace

std::string editFieldText(std::string_view code, char32_t largestCharacter) {
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD
    std::string text;
    text.reserve(code.size());
    while (!code.empty()) {
        const Utf8Character character = firstCharacter(code);
        const std::size_t taken = character.length == 0 ? 1 : character.length;
        if (character.length == 0 || character.value == 0 || character.value > largestCharacter) {
            text += kReplacement;
        } else {
            text += code.substr(0, taken);
        }
        code.remove_prefix(taken);
    }
    return text;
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

} // namespace gorvane
