// Fuzz target: the quoted-field escape of names and codes.
// - Any bytes escape to well-formed UTF-8 without a control byte (0x00-0x1F, 0x7F),
//   and come back unchanged, alone and as a quoted field followed by more text.
// - The product's UTF-8 check agrees with one written from the definition.
// - Any text unescapes without a fault; whatever it reads escapes back to text that
//   reads the same.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bindings/NameText.h"
#include "bindings/Utf8Text.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/Utf8Oracle.h"

using namespace gorvane;

namespace {

bool holdsControlByte(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzzCheck(isWellFormedUtf8(bytes) == wellFormedUtf8(bytes), "the UTF-8 check follows the definition");

    const std::string escaped = escapeName(bytes);
    fuzzCheck(wellFormedUtf8(escaped), "escaped text is well-formed UTF-8");
    fuzzCheck(!holdsControlByte(escaped), "escaped text holds no control byte");
    fuzzCheck(unescapeName(escaped) == std::optional<std::string>(bytes), "unescape(escape(b)) == b");

    const std::string quoted = quotedName(bytes);
    const std::optional<QuotedField> field = readQuotedField(quoted + " \"tail\"");
    fuzzCheck(field && field->bytes == bytes && field->end == quoted.size(),
              "a quoted field reads back up to its own closing quote");

    if (const std::optional<std::string> read = unescapeName(bytes)) {
        fuzzCheck(unescapeName(escapeName(*read)) == read, "what any text reads escapes back to the same bytes");
    }
    return 0;
}
