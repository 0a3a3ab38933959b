// The UTF-8 sequences Unicode calls well-formed (its table of them, by lead byte).
#include "bindings/Utf8Text.h"

namespace gorvane {

namespace {

// What a lead byte allows: the sequence's length, and the range of its second byte
// (the later ones are always 0x80 to 0xBF). Narrower second-byte ranges rule out
// overlong forms (E0, F0), surrogates (ED) and values past U+10FFFF (F4).
struct LeadByte {
    std::size_t length;
    unsigned char low;
    unsigned char high;
};

LeadByte leadByte(unsigned char lead) {
    if (lead < 0x80) {
        return {1, 0, 0};
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (lead == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if (lead == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (lead == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (lead == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    return {0, 0, 0};
}

} // namespace

Utf8Character firstUtf8Character(std::string_view bytes) {
    if (bytes.empty()) {
        return {0, 0};
    }
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const LeadByte lead = leadByte(byte(0));
    if (lead.length <= 1) {
        return {lead.length, lead.length == 1 ? char32_t{byte(0)} : char32_t{0}};
    }
    if (bytes.size() < lead.length || byte(1) < lead.low || byte(1) > lead.high) {
        return {0, 0};
    }
    // The lead keeps 7 - length bits of the value; each later byte six.
    char32_t value = byte(0) & (0x7Fu >> lead.length);
    for (std::size_t at = 1; at < lead.length; ++at) {
        if ((byte(at) & 0xC0) != 0x80) {
            return {0, 0};
        }
        value = (value << 6) | (byte(at) & 0x3Fu);
    }
    return {lead.length, value};
}

bool isWellFormedUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t length = firstUtf8Character(bytes).length;
        if (length == 0) {
            return false;
        }
        bytes.remove_prefix(length);
    }
    return true;
}

} // namespace gorvane
