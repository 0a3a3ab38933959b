// Reading a slot number from text, by the rules of converting text to a signed
// 32-bit integer in base 10: leading white space, an optional sign, digits; the
// number ends at the first non-digit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gorvane {

struct SlotPrefix {
    std::int32_t slot;
    std::size_t end; // offset of the first byte after the digits
};

// The slot at the start of `text`, or nothing when there is no digit or the value
// lies outside the 32-bit range. Whatever follows the digits is left to the caller.
std::optional<SlotPrefix> parseSlotPrefix(std::string_view text);

// The slot typed in a console argument; trailing text ("7x", "3.9") is ignored.
std::optional<std::int32_t> parseSlot(std::string_view text);

// White space as the C library's isspace sees it in the "C" locale.
constexpr bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Players count presets from 1, the console's slots from 0. Computed wide, so slot
// 2147483647 reads 2147483648.
constexpr std::int64_t presetNumber(std::int32_t slot) {
    return std::int64_t{slot} + 1;
}

// "slot 3 (Preset 4)": the console's number and the page's, so either reader finds it.
std::string slotName(std::int32_t slot);

} // namespace gorvane
