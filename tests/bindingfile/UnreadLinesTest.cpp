// The lines a load leaves out: which they are, by the file's line rules, and their
// copy beside the binding file on a real file system, never over an earlier one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bindings/BindingFile.h"
#include "bindings/UnreadLinesCopy.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/TempFolder.h"

using namespace gorvane;

using namespace std::string_literals;

namespace {

namespace fs = std::filesystem;

struct UnreadCase {
    const char* name;
    std::string bytes;
    std::string unread; // the left-out lines as the file holds them
    std::size_t count;
    BindingTable loaded;
};

TEST(UnreadLines, AreTheLinesThatGiveTheTableNothingAsTheFileHoldsThem) {
    const std::vector<UnreadCase> cases = {
        {"junk bytes", "1 a\r\njunk\x01\xFF\r\n2 b\r\n", "junk\x01\xFF\r\n", 1, {{1, "a"}, {2, "b"}}},
        {"a number sign", "# 1 x\n3 c\n", "# 1 x\n", 1, {{3, "c"}}},
        {"no code", "5\r\n5   \r\n6 f\r\n", "5\r\n5   \r\n", 2, {{6, "f"}}},
        {"slot out of range", "2147483648 x\r\n1 a\r\n-2147483649 y", "2147483648 x\r\n-2147483649 y", 2, {{1, "a"}}},
        {"a NUL before the slot",
         "\0"
         "3 x\r\n1 a\r\n"s,
         "\0"
         "3 x\r\n"s,
         1,
         {{1, "a"}}},
        {"a NUL inside the code is part of the code", "4 c\0d\r\n"s, "", 0, {{4, "c\0d"s}}},
        {"replaced by a later line of its slot", "1 a\r\n2 b\r\n1 c\r\n", "1 a\r\n", 1, {{1, "c"}, {2, "b"}}},
        {"replaced twice", "7 x\n7 y\n7 z", "7 x\n7 y\n", 2, {{7, "z"}}},
        {"the file's order", "a\n1 x\nb\n1 y\nc", "a\n1 x\nb\nc", 4, {{1, "y"}}},
        {"blank lines are not kept", "\r\n \t\r\n\v\f\n\n1 a\r\n   ", "", 0, {{1, "a"}}},
        {"a lone CR belongs to its line", "x\ry\r\n\r\r\n", "x\ry\r\n", 1, {}},
        {"the byte-order mark belongs to no line",
         "\xEF\xBB\xBF"
         "junk\r\n",
         "junk\r\n",
         1,
         {}},
        {"a clean file", "-1 x y\r\n2 abc\r\n", "", 0, {{-1, "x y"}, {2, "abc"}}},
        {"an empty file", "", "", 0, {}},
    };
    for (const UnreadCase& c : cases) {
        SCOPED_TRACE(c.name);
        BindingTable table;
        const UnreadLines unread = parseBindings(c.bytes, table);
        EXPECT_EQ(unread.bytes, c.unread);
        EXPECT_EQ(unread.count, c.count);
        EXPECT_EQ(table, c.loaded);
    }
}

// Only a line of the file itself is replaced: a binding the table held before the
// load is no line of it.
TEST(UnreadLines, ABindingFromBeforeTheLoadIsNoLineOfTheFile) {
    BindingTable table = {{1, "old"}};
    const UnreadLines unread = parseBindings("1 new\r\n", table);
    EXPECT_EQ(unread.count, 0u);
    EXPECT_EQ(unread.bytes, "");
    EXPECT_EQ(table, (BindingTable{{1, "new"}}));
}

class UnreadCopyOnDisk : public testing::Test {
protected:
    TempFolder folder;
    const fs::path file = folder.path() / kBindingFileName;
    const fs::path firstCopy = folder.path() / "preset_bindings.unread.txt";
};

TEST_F(UnreadCopyOnDisk, KeepsTheLinesByteForByteBesideTheFile) {
    const std::string bytes = "junk\x01\r\n\0"
                              "3 x\n5\r\n"s;
    std::string note;
    EXPECT_TRUE(keepUnreadLines(file, {bytes, 3}, note));
    EXPECT_EQ(readFileBytes(firstCopy), bytes);
    EXPECT_EQ(note, "3 lines of preset_bindings.cfg were not loaded; they are kept in " + firstCopy.u8string());
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"preset_bindings.unread.txt"});

    EXPECT_TRUE(keepUnreadLines(file, {"x\r\n", 1}, note));
    EXPECT_EQ(note, "1 line of preset_bindings.cfg was not loaded; it is kept in " +
                        (folder.path() / "preset_bindings.unread.2.txt").u8string());
}

TEST_F(UnreadCopyOnDisk, NoLineLeftOutMakesNoFileAndNoNote) {
    std::string note = "from before";
    EXPECT_TRUE(keepUnreadLines(file, {}, note));
    EXPECT_EQ(note, "");
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

// Whatever holds a copy's name, file, folder or link, stays as it was; the copy
// takes the first free name.
TEST_F(UnreadCopyOnDisk, NeverWritesOverWhatHoldsACopysName) {
    ASSERT_EQ(unreadCopyPath(file, 1), firstCopy);
    ASSERT_TRUE(writeFileBytes(firstCopy, "earlier copy\r\n"));
    fs::create_directory(unreadCopyPath(file, 2));
    int firstFree = 3;
#ifndef _WIN32
    // A dangling link: writing through it would make a file wherever it points.
    fs::create_symlink(folder.path() / "elsewhere", unreadCopyPath(file, 3));
    firstFree = 4;
#endif
    const UnreadCopy copy = copyUnreadLines(file, "later\r\n");
    EXPECT_FALSE(copy.error) << copy.error.message();
    EXPECT_EQ(copy.path, unreadCopyPath(file, firstFree));
    EXPECT_EQ(readFileBytes(copy.path), "later\r\n");
    EXPECT_EQ(readFileBytes(firstCopy), "earlier copy\r\n");
    EXPECT_TRUE(fs::is_empty(unreadCopyPath(file, 2)));
    EXPECT_FALSE(fs::exists(folder.path() / "elsewhere"));
}

// With every name taken, nothing is written and the note says where the lines
// stay instead and the way out.
TEST_F(UnreadCopyOnDisk, EveryNameTakenKeepsNothingAndSaysTheWayOut) {
    for (int number = 1; number <= kUnreadCopyNames; ++number) {
        fs::create_directory(unreadCopyPath(file, number));
    }
    const UnreadCopy copy = copyUnreadLines(file, "x\r\n");
    EXPECT_TRUE(copy.error);
    EXPECT_EQ(copy.path, folder.path() / "preset_bindings.unread.100.txt");

    std::string note;
    EXPECT_FALSE(keepUnreadLines(file, {"x\r\ny\r\n", 2}, note));
    EXPECT_EQ(note, "2 lines of preset_bindings.cfg were not loaded and could not be copied to " +
                        copy.path.u8string() + " (" + copy.error.message() +
                        "): they stay at the top of preset_bindings.cfg, where loads skip them. To get them out, "
                        "let Gorvane create files in " +
                        folder.path().u8string() +
                        " or move old preset_bindings.unread files out of it, then type gv_reload; each save tries "
                        "again");
    for (int number = 1; number <= kUnreadCopyNames; ++number) {
        EXPECT_TRUE(fs::is_empty(unreadCopyPath(file, number)));
    }
    EXPECT_EQ(folderEntries(folder.path()).size(), static_cast<std::size_t>(kUnreadCopyNames));
}

} // namespace
