// The settings panel's pure helpers, the one table of each: header labels, shown
// codes, the edit buffer copy and the preset number range. The panel's own suites
// keep one case each to show the page draws through these.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "PanelText.h"

TEST(PanelText, HeaderLabelNumbersPresetsFromOneWithoutOverflow) {
    struct Case {
        std::int32_t slot;
        bool equipped;
        const char* label;
    };
    const Case cases[] = {
        {0, false, "Preset 1"},
        {2, false, "Preset 3"},
        {2, true, "Preset 3 (Equipped)"},
        {9, false, "Preset 10"},
        {-1, false, "Preset 0"},
        {-2, true, "Preset -1 (Equipped)"},
        {INT32_MAX, false, "Preset 2147483648"},
        {INT32_MAX, true, "Preset 2147483648 (Equipped)"},
        {INT32_MIN, false, "Preset -2147483647"},
        {INT32_MIN, true, "Preset -2147483647 (Equipped)"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(headerLabel(c.slot, c.equipped).text, c.label) << "slot " << c.slot;
    }
}

TEST(PanelText, ShownCodeIsWholeUpToFortyBytesAndCutBeyond) {
    const std::string forty(40, 'a');
    EXPECT_EQ(std::string(shownCode("").text), "");
    EXPECT_EQ(std::string(shownCode("a").text), "a");
    EXPECT_EQ(std::string(shownCode("abc").text), "abc");
    EXPECT_EQ(std::string(shownCode("%s%n").text), "%s%n");
    EXPECT_EQ(std::string(shownCode(forty).text), forty);
    EXPECT_EQ(std::string(shownCode(forty + "b").text), std::string(37, 'a') + "...");
    EXPECT_EQ(std::string(shownCode(std::string(600, 'c')).text), std::string(37, 'c') + "...");
}

TEST(PanelText, CodeCopiedIntoAFieldBufferIsCutAndTerminated) {
    char buffer[8];
    copyCodeToBuffer("0123456789", buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), "0123456");

    copyCodeToBuffer("ab", buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("ab\0\0\0\0\0\0", 8)) << "old text is cleared";
}

TEST(PanelText, PresetNumberIsClampedToOneToFifty) {
    const int cases[][2] = {{INT32_MIN, 1}, {-5, 1}, {0, 1}, {1, 1}, {25, 25}, {50, 50}, {51, 50}, {INT32_MAX, 50}};
    for (const auto& c : cases) {
        EXPECT_EQ(clampPresetNumber(c[0]), c[1]) << c[0];
    }
}
