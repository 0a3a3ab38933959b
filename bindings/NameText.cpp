// The quoted-field escape, both ways.
#include "bindings/NameText.h"

#include <utility>

#include "bindings/Utf8Text.h"

namespace gorvane {

namespace {

// Turns arbitrary bytes into printable quoted text and back. Encoding goes piece by piece:
// escapeName repeats escapeFirst until the input is used up, and quotedName adds the quotes.
// Decoding has one scanner, decode, which stops at a bare quote; unescapeName rejects that stop,
// while readQuotedField requires it.
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isControlByte(unsigned char byte) {
    // The unsigned parameter matters: as a signed char, bytes from 0x80 up would be negative and
    // pass for control bytes.
    return byte < 0x20 || byte == 0x7F;
}

std::optional<unsigned char> hexValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return static_cast<unsigned char>(digit - '0');
    }
    if (digit >= 'A' && digit <= 'F') {
        return static_cast<unsigned char>(digit - 'A' + 10);
    }
    if (digit >= 'a' && digit <= 'f') {
        return static_cast<unsigned char>(digit - 'a' + 10);
    }
    return std::nullopt;
}

// Where decoding stopped: at a bare quote (`closed`), at the end of the text, or at
// an escape it cannot read (`readable` false).
struct Decoded {
    std::string bytes;
    // Offset into the text given to decode: just past the quote when closed, at the backslash when
    // unreadable, otherwise the text's size.
    std::size_t end = 0;
    bool closed = false;
    bool readable = true;
};

// Decodes escaped text from its start up to the first bare quote or its end.
Decoded decode(std::string_view text) {
    Decoded decoded;
    decoded.bytes.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '"') {
            decoded.closed = true;
            decoded.end = at + 1;
            return decoded;
        }
        if (c != '\\') {
            decoded.bytes += c;
            ++at;
            continue;
        }
        // A backslash at the very end yields a zero byte here, which matches no escape and so ends
        // as unreadable.
        const char kind = at + 1 < text.size() ? text[at + 1] : '\0';
        if (kind == '\\' || kind == '"') {
            decoded.bytes += kind;
            at += 2;
            continue;
        }
        // Both digits are bounds-checked before reading, so a cut-off escape such as \x4 leaves
        // `low` empty and is refused below.
        const std::optional<unsigned char> high = at + 2 < text.size() ? hexValue(text[at + 2]) : std::nullopt;
        const std::optional<unsigned char> low = at + 3 < text.size() ? hexValue(text[at + 3]) : std::nullopt;
        if (kind != 'x' || !high || !low) {
            decoded.readable = false;
            decoded.end = at;
            return decoded;
        }
        // For \x1F, high is 1 and low is 15, giving 16 + 15 = 0x1F.
        decoded.bytes += static_cast<char>((*high << 4) | *low);
        at += 4;
    }
    decoded.end = at;
    return decoded;
}

} // namespace

EscapedPiece escapeFirst(std::string_view bytes) {
    // Reads the first byte unchecked, so the caller must pass at least one byte.
    const unsigned char lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = firstUtf8Character(bytes).length;
    // A length of 0 means no well-formed character starts here; just one byte is escaped, and the
    // next call looks afresh at the one after it. Byte 0x7F splits into 7 and 15 and becomes \x7F.
    if (length == 0 || (length == 1 && isControlByte(lead))) {
        return {{'\\', 'x', kHexDigits[lead >> 4], kHexDigits[lead & 0x0F]}, 4, 1};
    }
    if (lead == '\\' || lead == '"') {
        return {{'\\', static_cast<char>(lead)}, 2, 1};
    }
    EscapedPiece piece = {{}, length, length};
    // No terminator is added, and a four-byte character fills `text`, so readers must go by
    // `length`.
    bytes.copy(piece.text, length);
    return piece;
}

std::string escapeName(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + 2);
    while (!bytes.empty()) {
        const EscapedPiece piece = escapeFirst(bytes);
        text.append(piece.text, piece.length);
        // At least one byte is consumed each round, so the loop ends.
        bytes.remove_prefix(piece.consumed);
    }
    return text;
}

std::optional<std::string> unescapeName(std::string_view escaped) {
    Decoded decoded = decode(escaped);
    // A bare quote means the text was not fully escaped, so the bytes before it are not returned
    // either.
    if (!decoded.readable || decoded.closed) {
        return std::nullopt;
    }
    return std::move(decoded.bytes);
}

std::string quotedName(std::string_view bytes) {
    return '"' + escapeName(bytes) + '"';
}

std::optional<QuotedField> readQuotedField(std::string_view text) {
    if (text.empty() || text[0] != '"') {
        return std::nullopt;
    }
    Decoded decoded = decode(text.substr(1));
    if (!decoded.readable || !decoded.closed) {
        return std::nullopt;
    }
    // The added 1 restores the opening quote cut off above: for "ab" followed by more text, decode
    // ends at 3 and the field at 4.
    return QuotedField{std::move(decoded.bytes), decoded.end + 1};
}

} // namespace gorvane
