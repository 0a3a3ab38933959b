// The quoted-field escape of names and codes, and the UTF-8 check under it: one
// table each way. Every escaped text in the table must also come back whole, be
// well-formed UTF-8 and hold no control byte.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bindings/NameText.h"
#include "bindings/Utf8Text.h"

using namespace gorvane;

using namespace std::string_literals;

namespace {

struct Utf8Case {
    std::string bytes;
    std::size_t length; // of the sequence at the start; 0: none
    char32_t value;
};

// The ends of each range of well-formed sequences, and the first byte sequences
// past them: overlong forms, surrogates, beyond U+10FFFF, bad or missing
// continuation bytes.
TEST(Utf8Text, FindsTheWellFormedSequenceAtTheStart) {
    const std::vector<Utf8Case> cases = {
        {"", 0, 0},
        {"A", 1, U'A'},
        {"\0"s, 1, 0},
        {"\x7F", 1, 0x7F},
        {"\xC2\x80", 2, 0x80},
        {"\xDF\xBF", 2, 0x7FF},
        {"\xE0\xA0\x80", 3, 0x800},
        {"\xED\x9F\xBF", 3, 0xD7FF},
        {"\xEE\x80\x80", 3, 0xE000},
        {"\xEF\xBF\xBF", 3, 0xFFFF},
        {"\xF0\x90\x80\x80", 4, 0x10000},
        {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        {"\xC3\xA9\xFF", 2, 0xE9},
        {"\x80", 0, 0},
        {"\xBF", 0, 0},
        {"\xC0\x80", 0, 0},
        {"\xC1\xBF", 0, 0},
        {"\xE0\x9F\xBF", 0, 0},
        {"\xED\xA0\x80", 0, 0},
        {"\xED\xBF\xBF", 0, 0},
        {"\xF0\x8F\xBF\xBF", 0, 0},
        {"\xF4\x90\x80\x80", 0, 0},
        {"\xF5\x80\x80\x80", 0, 0},
        {"\xFF", 0, 0},
        {"\xC2", 0, 0},
        {"\xE1\x80", 0, 0},
        {"\xF1\x80\x80", 0, 0},
        {"\xC2\x41", 0, 0},
        {"\xE1\x80\x41", 0, 0},
        {"\xF1\x80\x80\xC0", 0, 0},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const Utf8Character character = firstUtf8Character(c.bytes);
        EXPECT_EQ(character.length, c.length);
        if (c.length != 0) {
            EXPECT_EQ(static_cast<std::uint32_t>(character.value), static_cast<std::uint32_t>(c.value));
        }
        EXPECT_EQ(isWellFormedUtf8(c.bytes), c.length == c.bytes.size());
    }
}

bool holdsControlByte(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

struct EscapeCase {
    std::string bytes;
    std::string escaped;
};

TEST(NameText, EscapesWhatTheFileCannotHoldAsItIs) {
    const std::vector<EscapeCase> cases = {
        {"", ""},
        {"Red", "Red"},
        {"\"", "\\\""},
        {"\\", "\\\\"},
        {"a \"b\" \\c\\", "a \\\"b\\\" \\\\c\\\\"},
        {"\r\n", "\\x0D\\x0A"},
        {"\0"s, "\\x00"},
        {"a\tb\x1F\x7F", "a\\x09b\\x1F\\x7F"},
        {"##", "##"},
        {"Gold##2", "Gold##2"},
        {"x ", "x "},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        // U+0085 is a well-formed character, not a control byte.
        {"\xC2\x85", "\xC2\x85"},
        // Bytes of no well-formed sequence, one escape each.
        {"\xFF", "\\xFF"},
        {"\x80", "\\x80"},
        {"R\xC3", "R\\xC3"},
        {"\xE2\x82"
         "A",
         "\\xE2\\x82A"},
        {"\xC0\xAF", "\\xC0\\xAF"},
        {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        // A truncated sequence before a good one: only the bad bytes are escaped.
        {"\xE2\xC3\xA9", "\\xE2\xC3\xA9"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const std::string escaped = escapeName(c.bytes);
        EXPECT_EQ(escaped, c.escaped);
        EXPECT_EQ(unescapeName(escaped), c.bytes);
        EXPECT_TRUE(isWellFormedUtf8(escaped));
        EXPECT_FALSE(holdsControlByte(escaped));
        EXPECT_EQ(quotedName(c.bytes), "\"" + c.escaped + "\"");
    }
}

struct UnescapeCase {
    std::string escaped;
    std::optional<std::string> bytes; // nothing: unreadable
};

TEST(NameText, ReadsEscapesOfEitherCaseAndNothingElse) {
    const std::vector<UnescapeCase> cases = {
        {"\\x41\\x0a\\x0A\\xff\\xFf", "A\n\n\xFF\xFF"},
        {"\\\\\\\"", "\\\""},
        // Bytes the escape would have written otherwise still read as themselves.
        {"a\tb\xFF", "a\tb\xFF"},
        {"\\n", std::nullopt},
        {"\\t", std::nullopt},
        {"\\u0041", std::nullopt},
        {"\\X41", std::nullopt},
        {"\\x4", std::nullopt},
        {"\\x", std::nullopt},
        {"\\xG1", std::nullopt},
        {"\\x1G", std::nullopt},
        {"a\\", std::nullopt},
        {"a\"b", std::nullopt},
    };
    for (const UnescapeCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.escaped));
        EXPECT_EQ(unescapeName(c.escaped), c.bytes);
    }
}

struct QuotedCase {
    std::string text;
    std::optional<std::string> bytes; // nothing: no readable field
    std::size_t end = 0;
};

TEST(NameText, ReadsAQuotedFieldUpToItsClosingQuote) {
    const std::vector<QuotedCase> cases = {
        {"\"\"", "", 2},
        {"\"Red\" \"c0\"", "Red", 5},
        {"\"a\\\"b\" x", "a\"b", 6},
        {"\"a\\\\\"\"", "a\\", 5},
        {"\"\\x22\"", "\"", 6},
        {"Red", std::nullopt},
        {" \"Red\"", std::nullopt},
        {"\"Red", std::nullopt},
        {"\"Red\\\"", std::nullopt},
        {"\"R\\qd\"", std::nullopt},
        {"", std::nullopt},
    };
    for (const QuotedCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const std::optional<QuotedField> field = readQuotedField(c.text);
        ASSERT_EQ(field.has_value(), c.bytes.has_value());
        if (field) {
            EXPECT_EQ(field->bytes, *c.bytes);
            EXPECT_EQ(field->end, c.end);
        }
    }
}

} // namespace
