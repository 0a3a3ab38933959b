// A name or a code as a quoted field: how the names file keeps it and how the
// console and the page show it. Inside the double quotes, `\` is written `\\`, `"`
// is written `\"`, and each control byte (0x00-0x1F, 0x7F) and each byte outside a
// well-formed UTF-8 sequence is written `\xHH`; every other byte is written as it is.
// So the text is valid UTF-8 without a control byte, and any bytes come back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gorvane {

// The escape of the first character of `bytes` (which are not empty): a
// well-formed UTF-8 sequence as it is, `\\` or `\"`, or `\xHH` for one byte.
struct EscapedPiece {
    char text[4];
    std::size_t length;   // of `text`
    std::size_t consumed; // bytes of the name it stands for
};
EscapedPiece escapeFirst(std::string_view bytes);

// The escaped bytes, without the quotes.
std::string escapeName(std::string_view bytes);

// The bytes back from escaped text without the quotes. `\xHH` takes hex digits of
// either case; any byte that is not `\` or `"` stands for itself. Nothing when a
// backslash starts no escape or a quote stands bare.
std::optional<std::string> unescapeName(std::string_view escaped);

// `"`, the escaped bytes, `"`: the one form a name is ever shown in; `""` is the
// empty name.
std::string quotedName(std::string_view bytes);

struct QuotedField {
    std::string bytes;
    std::size_t end; // offset of the first byte after the closing quote
};

// The quoted field at the very start of `text`, up to its first bare quote. Nothing
// when `text` does not start with a quote, the field is never closed or it holds an
// escape that cannot be read.
std::optional<QuotedField> readQuotedField(std::string_view text);

} // namespace gorvane
