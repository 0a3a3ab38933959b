// Well-formed UTF-8: what the names file writes as it is and what it escapes, and
// what the page can show as a character.
#pragma once

#include <cstddef>
#include <string_view>

namespace gorvane {

struct Utf8Character {
    std::size_t length; // 0: the bytes start no well-formed sequence
    char32_t value;
};

// The well-formed UTF-8 sequence at the start of `bytes`: one to four bytes, no
// overlong form, no surrogate, nothing beyond U+10FFFF. Length 0 when there is none,
// empty bytes included.
Utf8Character firstUtf8Character(std::string_view bytes);

// True when `bytes` is a run of well-formed sequences and nothing else.
bool isWellFormedUtf8(std::string_view bytes);

} // namespace gorvane
