// Slot text, the one table of it: C's text-to-integer rules in base 10, read by
// parseSlotPrefix (the slot and where its digits end, as the file's lines need it)
// and by parseSlot (the slot alone, as the console commands need it). The layers
// above keep one case each to show they read slots through these.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "bindings/SlotText.h"

using namespace gorvane;

namespace {

struct SlotCase {
    std::string text;
    std::optional<std::int32_t> slot; // nothing: no slot
    std::size_t end = 0;              // where the digits end, when there is a slot
};

const SlotCase kSlotCases[] = {
    // Digits up to the first non-digit; whatever follows is not read.
    {"3", 3, 1},
    {"7x", 7, 1},
    {"3.9", 3, 1},
    {"0x1A", 0, 1},
    {"12 34", 12, 2},
    {{'5', '\0', '6'}, 5, 1},
    // One sign, then digits at once.
    {"+4", 4, 2},
    {"-2", -2, 2},
    {"-0", 0, 2},
    {"007", 7, 3},
    {"-007x", -7, 4},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {"+-1", std::nullopt},
    {"--1", std::nullopt},
    {"- 5", std::nullopt},
    // Leading white space of every kind the C library knows; no other byte.
    {" \t\n\v\f\r12", 12, 8},
    {"  -3", -3, 4},
    {{'\xA0', '1'}, std::nullopt},
    {{'\0', '1'}, std::nullopt},
    // No digit at all.
    {"abc", std::nullopt},
    {"", std::nullopt},
    {" ", std::nullopt},
    {"x7", std::nullopt},
    // The signed 32-bit range: its ends, just past them, and past them by an extra digit.
    {"2147483647", 2147483647, 10},
    {"-2147483648", INT32_MIN, 11},
    {"00000000002147483647", 2147483647, 20},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"21474836470", std::nullopt},
    {"-21474836480", std::nullopt},
    {"4294967297", std::nullopt},
    {"99999999999999999999999", std::nullopt},
};

TEST(SlotText, ReadsTheLeadingDecimalNumber) {
    for (const SlotCase& c : kSlotCases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(parseSlot(c.text), c.slot);
        const std::optional<SlotPrefix> prefix = parseSlotPrefix(c.text);
        ASSERT_EQ(prefix.has_value(), c.slot.has_value());
        if (prefix) {
            EXPECT_EQ(prefix->slot, *c.slot);
            EXPECT_EQ(prefix->end, c.end);
        }
    }
}

} // namespace
