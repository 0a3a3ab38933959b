/*
 * Scans a code byte by byte for two separate gates, sending and storing, and answers with a string
 * literal or null, so callers have nothing to free. The gates differ: a code with a tab or ';'
 * between letters can be stored yet is refused for sending.
 */
#include "bindings/CodeSafety.h"

#include "bindings/SlotText.h"

namespace gorvane {

const char* unsendableCodeReason(std::string_view code) {
    for (const char c : code) {
        if (c == ';') {
            return "it contains ';'";
        }
        if (c == '"') {
            return "it contains '\"'";
        }
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
        // character without the cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return "it contains a control character";
        }
    }
    return nullptr;
}

bool isBlankCode(std::string_view code) {
    for (const char c : code) {
        if (!isBlank(c)) {
            return false;
        }
    }
    return true;
}

const char* unstorableCodeReason(std::string_view code) {
    if (code.empty()) {
        return "it is empty";
    }
    for (const char c : code) {
        if (c == '\r' || c == '\n') {
            return "it contains a line break";
        }
        if (c == '\0') {
            return "it contains a NUL byte";
        }
    }
    if (isBlankCode(code)) {
        return "it holds only white space";
    }
    return nullptr;
}

} // namespace gorvane
