// The settings panel's pure helpers, the one table of each: header labels, shown
// codes, the edit field's text and the preset number range. The panel's own suites
// keep one case each to show the page draws through these.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ui/PanelText.h"

using namespace gorvane;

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

// A preset's name beside its header: quoted and escaped whole up to 40 escaped
// bytes; beyond, cut where no character or escape is split, "..." before the quote.
TEST(PanelText, ShownNameIsTheQuotedEscapeCutOnABoundary) {
    const std::string euro = "\xE2\x82\xAC"; // 3 bytes, shown as they are
    struct Case {
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"Octane Blue", "\"Octane Blue\""},
        {"A##B", "\"A##B\""},
        {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
        {std::string("two\nlines\0", 10), "\"two\\x0Alines\\x00\""},
        {"\xFF", "\"\\xFF\""},
        {std::string(40, 'a'), "\"" + std::string(40, 'a') + "\""},
        {std::string(41, 'a'), "\"" + std::string(37, 'a') + "...\""},
        {std::string(60, 'b'), "\"" + std::string(37, 'b') + "...\""},
        // 36 bytes, then a character of 3: 39 fits whole with room for nothing more.
        {std::string(36, 'a') + euro, "\"" + std::string(36, 'a') + euro + "\""},
        // 36, then 3, then 2 more: cut before the character it cannot end after.
        {std::string(36, 'a') + euro + "cd", "\"" + std::string(36, 'a') + "...\""},
        // An escape of 4 bytes at the cut is never split.
        {std::string(35, 'a') + "\x01" + std::string(5, 'z'), "\"" + std::string(35, 'a') + "...\""},
        {std::string(20, '\x01'), "\"" + std::string("\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01") + "...\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(shownName(c.name).text), c.shown) << "name of " << c.name.size() << " bytes";
    }
}

// The edit field's text for a code: the code itself, of any length, wherever a
// Dear ImGui field would give its bytes back unchanged; U+FFFD for each byte or
// character it would not.
TEST(PanelText, EditFieldTextIsTheWholeCodeWithU_FFFDForWhatTheFieldCannotHold) {
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    constexpr char32_t kBasicPlane = 0xFFFF;
    constexpr char32_t kAllPlanes = 0x10FFFF;
    struct Case {
        const char* what;
        std::string code;
        char32_t largest;
        std::string text;
    };
    const std::string long600 = std::string(300, 'a') + std::string(300, 'b');
    const Case cases[] = {
        {"empty", "", kBasicPlane, ""},
        {"600 bytes", long600, kBasicPlane, long600},
        {"format directives, blanks, control bytes", "%s%n \t\r\x7F", kBasicPlane, "%s%n \t\r\x7F"},
        {"two and three bytes", "\xC3\xA9\xE2\x82\xAC", kBasicPlane, "\xC3\xA9\xE2\x82\xAC"},
        {"the last of the basic plane", "\xEF\xBF\xBF", kBasicPlane, "\xEF\xBF\xBF"},
        {"U+FFFD itself", r, kBasicPlane, r},
        {"beyond the basic plane, fields of 16-bit characters", "a\xF0\x9F\x98\x80z", kBasicPlane, "a" + r + "z"},
        {"beyond the basic plane, fields of 32-bit characters", "a\xF0\x9F\x98\x80z", kAllPlanes, "a\xF0\x9F\x98\x80z"},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", kAllPlanes, "\xF4\x8F\xBF\xBF"},
        {"a NUL inside", std::string("ab\0cd", 5), kBasicPlane, "ab" + r + "cd"},
        {"a NUL at each end", std::string("\0a\0", 3), kBasicPlane, r + "a" + r},
        {"bytes that start nothing", "a\xFF\xFE\xC0\xC1\xF5z", kBasicPlane, "a" + r + r + r + r + r + "z"},
        {"a lone continuation byte", "a\x80z", kBasicPlane, "a" + r + "z"},
        {"a sequence cut short inside", "a\xE2\x82z", kBasicPlane, "a" + r + r + "z"},
        {"a sequence cut short at the end", "a\xF0\x9F\x98", kAllPlanes, "a" + r + r + r},
        {"an overlong form", "\xE0\x80\xAF", kBasicPlane, r + r + r},
        {"an overlong two-byte form of '/'", "a\xC0\xAFz", kBasicPlane, "a" + r + r + "z"},
        {"an overlong two-byte form of DEL", "a\xC1\xBFz", kBasicPlane, "a" + r + r + "z"},
        {"the last overlong three-byte form", "a\xE0\x9F\xBFz", kBasicPlane, "a" + r + r + r + "z"},
        {"an overlong four-byte form", "a\xF0\x8F\xBF\xBFz", kAllPlanes, "a" + r + r + r + r + "z"},
        {"a surrogate", "\xED\xA0\x80", kBasicPlane, r + r + r},
        {"the last surrogate", "a\xED\xBF\xBFz", kBasicPlane, "a" + r + r + r + "z"},
        {"the last before the surrogates", "\xED\x9F\xBF", kBasicPlane, "\xED\x9F\xBF"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", kAllPlanes, r + r + r + r},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editFieldText(c.code, c.largest), c.text) << c.what;
    }
}

TEST(PanelText, PresetNumberIsClampedToOneToFifty) {
    const int cases[][2] = {{INT32_MIN, 1}, {-5, 1}, {0, 1}, {1, 1}, {25, 25}, {50, 50}, {51, 50}, {INT32_MAX, 50}};
    for (const auto& c : cases) {
        EXPECT_EQ(clampPresetNumber(c[0]), c[1]) << c[0];
    }
}
