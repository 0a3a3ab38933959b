// Fuzz target: slot text. parseSlotPrefix and parseSlot must agree, on any bytes,
// with the C library's strtoll read by the console's rule: leading white space, an
// optional sign, decimal digits up to the first non-digit; no digit or a value
// outside the signed 32-bit range is a failure.
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "tests/fuzz/FuzzCheck.h"
#include "bindings/SlotText.h"

using namespace gorvane;

namespace {

// strtoll stops at the first NUL of the copy; so does parseSlotPrefix, for which a
// NUL is just another byte that is neither blank, sign nor digit.
std::optional<SlotPrefix> referenceSlotPrefix(std::string_view text) {
    const std::string copy(text);
    const char* begin = copy.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return SlotPrefix{static_cast<std::int32_t>(value), static_cast<std::size_t>(end - begin)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<SlotPrefix> expected = referenceSlotPrefix(text);
    const std::optional<SlotPrefix> prefix = parseSlotPrefix(text);
    fuzzCheck(prefix.has_value() == expected.has_value(), "parseSlotPrefix fails exactly when strtoll's rule does");
    if (expected) {
        fuzzCheck(prefix->slot == expected->slot, "parseSlotPrefix reads strtoll's value");
        fuzzCheck(prefix->end == expected->end, "parseSlotPrefix ends where strtoll stops");
    }
    const std::optional<std::int32_t> slot = parseSlot(text);
    fuzzCheck(slot.has_value() == expected.has_value() && (!slot || *slot == expected->slot),
              "parseSlot gives parseSlotPrefix's slot");
    return 0;
}
