// Which codes may be stored as one line of the binding file, and which may be sent
// to the console: the rules as tables, at the layer where they live. The layers
// above keep one case each to show they ask these functions.
#include <gtest/gtest.h>

#include <string>

#include "bindings/CodeSafety.h"

using namespace gorvane;

namespace {

// A reason as text, so that a failed check prints both sides.
std::string shown(const char* reason) {
    return reason ? reason : "(no reason)";
}

struct CodeCase {
    std::string code;
    const char* reason; // null: stored, or sent
};

TEST(CodeSafety, CodesTheFileCannotGiveBackAreNotStored) {
    const CodeCase cases[] = {
        {"abc", nullptr},
        {"a b  c ", nullptr},
        {" abc", nullptr}, // reloads without its leading blank, but still reloads
        {"\t;\"%s\x7F\xFF", nullptr},
        {"", "it is empty"},
        {" ", "it holds only white space"},
        {" \t\v\f ", "it holds only white space"},
        {"\r", "it contains a line break"},
        {" \r", "it contains a line break"},
        {"a\nb", "it contains a line break"},
        {"a\r\n5 forged", "it contains a line break"},
        {std::string("a\0b", 3), "it contains a NUL byte"},
        {std::string(1, '\0'), "it contains a NUL byte"},
        {std::string(" \0", 2), "it contains a NUL byte"},
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(shown(unstorableCodeReason(c.code)), shown(c.reason)) << testing::PrintToString(c.code);
        EXPECT_EQ(isBlankCode(c.code), c.code.find_first_not_of(" \t\v\f\r") == std::string::npos)
            << testing::PrintToString(c.code);
    }
}

const char* const kSemicolon = "it contains ';'";
const char* const kQuote = "it contains '\"'";
const char* const kControl = "it contains a control character";

// Every byte value, by ranges that together cover 0x00 to 0xFF once: the console
// splits a line at ';', groups and drops '"', and a control byte may end or bend
// the line; every other byte, 0x80 and above included, goes out as it is.
struct ByteRange {
    int first;
    int last;
    const char* reason; // null: sendable
};
const ByteRange kByteRanges[] = {
    {0x00, 0x1F, kControl},   {0x20, 0x21, nullptr}, {0x22, 0x22, kQuote},   {0x23, 0x3A, nullptr},
    {0x3B, 0x3B, kSemicolon}, {0x3C, 0x7E, nullptr}, {0x7F, 0x7F, kControl}, {0x80, 0xFF, nullptr},
};

TEST(CodeSafety, EveryByteValueIsSentOrHeldBackWithItsReason) {
    int next = 0x00;
    for (const ByteRange& range : kByteRanges) {
        ASSERT_EQ(range.first, next) << "the ranges must follow each other";
        for (int value = range.first; value <= range.last; ++value) {
            const std::string byte(1, static_cast<char>(value));
            // Alone, first, inside and last: every position of a code is looked at.
            for (const std::string& code : {byte, byte + "ab", "a" + byte + "b", "ab" + byte}) {
                EXPECT_EQ(shown(unsendableCodeReason(code)), shown(range.reason))
                    << "byte " << value << " in " << testing::PrintToString(code);
            }
        }
        next = range.last + 1;
    }
    EXPECT_EQ(next, 0x100) << "every byte value is in a range";
}

TEST(CodeSafety, WholeCodesAndTheFirstUnsendableByteNamesTheReason) {
    const CodeCase cases[] = {
        {"", nullptr},
        {"abc", nullptr},
        {"a b", nullptr},
        {"%s%n 'x' {}\\", nullptr},
        {"\xC3\xA9t\xC3\xA9", nullptr},
        {"abc;gv_unbind 3", kSemicolon},
        {"a\x1B[2Jb", kControl},
        {"a;\"\t", kSemicolon},
        {"a\";\t", kQuote},
        {"a\t;\"", kControl},
        {std::string("\0;", 2), kControl},
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(shown(unsendableCodeReason(c.code)), shown(c.reason)) << testing::PrintToString(c.code);
    }
}

} // namespace
