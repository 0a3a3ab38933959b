// Header labels, shown codes and names, and the preset number range of the settings panel.
#include "ui/PanelText.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <cstring>

#include "bindings/NameText.h"
#include "bindings/Utf8Text.h"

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

ShownName shownName(std::string_view name) {
    constexpr std::string_view kEllipsis = "...";
    ShownName shown = {};
    char* at = shown.text;
    *at++ = '"';
    std::size_t escaped = 0;
    // Where the text is cut if the whole escape does not fit: after the last piece
    // that leaves room for the ellipsis.
    char* cut = nullptr;
    while (!name.empty()) {
        const EscapedPiece piece = escapeFirst(name);
        if (escaped + piece.length > kShownNameLimit - kEllipsis.size() && cut == nullptr) {
            cut = at;
        }
        if (escaped + piece.length > kShownNameLimit) {
            at = std::copy(kEllipsis.begin(), kEllipsis.end(), cut);
            break;
        }
        at = std::copy(piece.text, piece.text + piece.length, at);
        escaped += piece.length;
        name.remove_prefix(piece.consumed);
    }
    // The cut may leave bytes of the dropped pieces after the closing quote.
    at[0] = '"';
    at[1] = '\0';
    return shown;
}

std::string editFieldText(std::string_view code, char32_t largestCharacter) {
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD
    std::string text;
    text.reserve(code.size());
    while (!code.empty()) {
        const Utf8Character character = firstUtf8Character(code);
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
