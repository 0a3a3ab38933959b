// Which codes may be stored as one line of the binding file, and which may be sent
// to the console: the rules as tables, at the layer where they live.
#include <gtest/gtest.h>

#include <string>

#include "CodeSafety.h"

namespace {

TEST(CodeSafety, CodesTheFileCannotGiveBackAreNotStored) {
    struct Case {
        std::string code;
        const char* reason; // null: stored
    };
    const Case cases[] = {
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
    };
    for (const Case& c : cases) {
        const char* reason = unstorableCodeReason(c.code);
        EXPECT_EQ(reason ? std::string(reason) : "stored", c.reason ? std::string(c.reason) : "stored")
            << testing::PrintToString(c.code);
        EXPECT_EQ(isBlankCode(c.code), c.code.find_first_not_of(" \t\v\f\r") == std::string::npos)
            << testing::PrintToString(c.code);
    }
}

} // namespace
