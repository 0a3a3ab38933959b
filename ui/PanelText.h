// The texts the settings panel builds from a binding, and the range of its preset
// number field. Pure functions; those a frame calls work in fixed-size buffers, so
// a frame allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bindings/SlotText.h"

namespace gorvane {

// Longest code shown whole in the list; a longer one is cut to leave room for "...".
constexpr std::size_t kShownCodeLimit = 40;

struct HeaderLabel {
    char text[sizeof("Preset -2147483647 (Equipped)")];
};

// "Preset N", or "Preset N (Equipped)" for the preset the game last equipped.
HeaderLabel headerLabel(std::int32_t slot, bool equipped);

struct ShownCode {
    char text[kShownCodeLimit + 1];
};

// The code as the list shows it: whole up to 40 bytes, else its first 37 and "...".
ShownCode shownCode(std::string_view code);

// Longest escaped name shown whole beside its preset, inside its quotes.
constexpr std::size_t kShownNameLimit = 40;

struct ShownName {
    char text[kShownNameLimit + sizeof("\"\"")];
};

// A garage preset's name as the page shows it: quoted and escaped as everywhere
// (bindings/NameText.h), whole while the escape is 40 bytes or fewer, else cut on
// a character or escape boundary to leave room for "..." before the closing quote.
ShownName shownName(std::string_view name);

// The code as the edit field holds it: text that Dear ImGui's field gives back
// unchanged. The field reads UTF-8 up to a NUL and holds characters up to
// `largestCharacter`; it would rewrite anything else as it is clicked into, and
// keep count of the text wrongly after that. So each NUL, each byte that starts no
// well-formed UTF-8 sequence, and each character beyond the largest shows as
// U+FFFD; any other code is its own text, whatever its length.
std::string editFieldText(std::string_view code, char32_t largestCharacter);

// The preset number field takes 1 to 50; anything else goes to the nearer end.
int clampPresetNumber(int number);

} // namespace gorvane
