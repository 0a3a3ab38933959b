// Slot text as the console commands read it: C's text-to-integer rules, base 10.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "SlotText.h"

namespace {

struct SlotCase {
    std::string text;
    std::optional<std::int32_t> slot;
};

class SlotTextTest : public testing::TestWithParam<SlotCase> {};

TEST_P(SlotTextTest, ReadsTheLeadingDecimalNumber) {
    EXPECT_EQ(parseSlot(GetParam().text), GetParam().slot) << "text: '" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(Cases, SlotTextTest,
                         testing::Values(SlotCase{"3", 3}, SlotCase{"7x", 7}, SlotCase{"3.9", 3}, SlotCase{"0x1A", 0},
                                         SlotCase{"+4", 4}, SlotCase{"-2", -2}, SlotCase{" \t\n\v\f\r12", 12},
                                         SlotCase{"007", 7}, SlotCase{"2147483647", 2147483647},
                                         SlotCase{"-2147483648", INT32_MIN}, SlotCase{"2147483648", std::nullopt},
                                         SlotCase{"-2147483649", std::nullopt},
                                         SlotCase{"99999999999999999999999", std::nullopt},
                                         SlotCase{"abc", std::nullopt}, SlotCase{"", std::nullopt},
                                         SlotCase{"-", std::nullopt}, SlotCase{"+-1", std::nullopt},
                                         SlotCase{"- 5", std::nullopt}, SlotCase{"x7", std::nullopt}));

} // namespace
