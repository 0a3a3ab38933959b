// Slot numbers from text, without locale, exceptions or overflow.
#include "bindings/SlotText.h"

namespace gorvane {

std::optional<SlotPrefix> parseSlotPrefix(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t firstDigit = i;
    // One past the largest magnitude: enough to tell "out of range" and never overflow.
    constexpr std::int64_t kLimit = std::int64_t{INT32_MAX} + 2;
    std::int64_t magnitude = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        if (magnitude < kLimit) {
            magnitude = magnitude * 10 + (text[i] - '0');
        }
        ++i;
    }
    if (i == firstDigit) {
        return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return SlotPrefix{static_cast<std::int32_t>(value), i};
}

std::optional<std::int32_t> parseSlot(std::string_view text) {
    const std::optional<SlotPrefix> prefix = parseSlotPrefix(text);
    if (!prefix) {
        return std::nullopt;
    }
    return prefix->slot;
}

std::string slotName(std::int32_t slot) {
    return "slot " + std::to_string(slot) + " (Preset " + std::to_string(presetNumber(slot)) + ")";
}

} // namespace gorvane
