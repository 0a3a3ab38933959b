// The binding file's line rules through the pure parser, and loading and saving
// real files in a temporary folder; on Windows, the old file's attributes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#  include <windows.h>
#endif

#include "bindings/BindingFile.h"
#include "bindings/BindingFileIO.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/TempFolder.h"

using namespace gorvane;

using namespace std::string_literals;

namespace {

struct LineCase {
    std::string line;
    std::optional<std::int32_t> slot; // nothing: the line is skipped
    std::string code;
};

// The line rule: blanks, the slot as slot text reads it (tabled in SlotTextTest,
// with where its digits end), blanks, then the rest of the line as the code. The
// range cases show the line takes its slot from that rule.
TEST(BindingLine, ReadsSlotAndCodeOrSkipsTheLine) {
    const std::vector<LineCase> cases = {
        {"  4\tcode with  spaces ", 4, "code with  spaces "},
        {"7abc", 7, "abc"},
        {"0x10 y", 0, "x10 y"},
        {"+5 x", 5, "x"},
        {"", std::nullopt, ""},
        {"5", std::nullopt, ""},
        {"5   ", std::nullopt, ""},
        {"abc 5", std::nullopt, ""},
        {"- 5 x", std::nullopt, ""},
        {"# 1 x", std::nullopt, ""},
        {"\xEF\xBB\xBF"
         "1 x",
         std::nullopt, ""},
        {"\v\f\r 3\t\v\f\r z", 3, "z"},
        {"1\tx", 1, "x"},
        {"1 \r\t", std::nullopt, ""},
        {"2147483647 max", INT_MAX, "max"},
        {"2147483648 x", std::nullopt, ""},
        {"21474836470 x", std::nullopt, ""},
        {"-21474836480 x", std::nullopt, ""},
        {"3 a\rb \x1A\xFF", 3, "a\rb \x1A\xFF"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        const std::optional<BindingLine> binding = parseBindingLine(c.line);
        ASSERT_EQ(binding.has_value(), c.slot.has_value());
        if (binding) {
            EXPECT_EQ(binding->slot, *c.slot);
            EXPECT_EQ(binding->code, c.code);
        }
    }
}

class BindingFileOnDisk : public testing::Test {
protected:
    TempFolder folder;
    const std::filesystem::path file = folder.path() / kBindingFileName;

    BindingTable loadFresh() {
        BindingTable table;
        EXPECT_EQ(loadBindingFile(file, table), LoadResult::Loaded);
        return table;
    }
};

TEST_F(BindingFileOnDisk, SavesTheExampleBytesAndNothingElse) {
    ASSERT_TRUE(saveBindingFile(file, {{2, "abc"}, {-1, "x y"}}));
    EXPECT_EQ(readFileBytes(file), "-1 x y\r\n2 abc\r\n");
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{kBindingFileName});
}

TEST_F(BindingFileOnDisk, UnorderedFileLoadsAndIsWrittenBackInSlotOrder) {
    writeFileBytes(file, "2 abc\r\n-1 x y\r\n");
    const BindingTable table = loadFresh();
    EXPECT_EQ(table, (BindingTable{{-1, "x y"}, {2, "abc"}}));
    ASSERT_TRUE(saveBindingFile(file, table));
    EXPECT_EQ(readFileBytes(file), "-1 x y\r\n2 abc\r\n");
}

TEST_F(BindingFileOnDisk, LineEndsRepeatedSlotsAndByteOrderMark) {
    struct FileCase {
        std::string bytes;
        BindingTable expected;
    };
    const std::vector<FileCase> cases = {
        {"2 abc\n-1 x y\n", {{-1, "x y"}, {2, "abc"}}},
        {"2 abc\r\n-1 x y", {{-1, "x y"}, {2, "abc"}}},
        {"2 abc\n\n\r\n-1 x y\r", {{-1, "x y\r"}, {2, "abc"}}},
        {"1 a\r\n2 c\r\n1 b\r\n", {{1, "b"}, {2, "c"}}},
        {"1 a\r\r\n", {{1, "a\r"}}},
        {"", {}},
        // A byte-order mark is skipped at the very start of the file only, and once.
        {"\xEF\xBB\xBF"
         "1 a\r\n2 b\r\n",
         {{1, "a"}, {2, "b"}}},
        {"\xEF\xBB\xBF", {}},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "1 a\r\n2 b\r\n",
         {{2, "b"}}},
        {"1 a\r\n\xEF\xBB\xBF"
         "2 b\r\n",
         {{1, "a"}}},
        {"\xEF\xBB"
         "1 a\r\n",
         {}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        writeFileBytes(file, c.bytes);
        EXPECT_EQ(loadFresh(), c.expected);
    }
}

TEST_F(BindingFileOnDisk, LoadAddsToTheTableWithoutEmptyingIt) {
    writeFileBytes(file, "1 new\r\n");
    BindingTable table = {{1, "old"}, {5, "kept"}};
    ASSERT_EQ(loadBindingFile(file, table), LoadResult::Loaded);
    EXPECT_EQ(table, (BindingTable{{1, "new"}, {5, "kept"}}));
}

TEST_F(BindingFileOnDisk, MissingFileLeavesTheTableAlone) {
    BindingTable table = {{3, "kept"}};
    EXPECT_EQ(loadBindingFile(file, table), LoadResult::Missing);
    EXPECT_EQ(loadBindingFile(folder.path() / "no folder" / kBindingFileName, table), LoadResult::Missing);
    EXPECT_EQ(table, (BindingTable{{3, "kept"}}));
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A folder where the file should be exists but cannot be read as a file: the load
// says so and leaves the table alone.
TEST_F(BindingFileOnDisk, FolderWhereTheFileShouldBeIsUnreadable) {
    std::filesystem::create_directory(file);
    BindingTable table = {{7, "kept"}};
    EXPECT_EQ(loadBindingFile(file, table), LoadResult::Unreadable);
    EXPECT_EQ(table, (BindingTable{{7, "kept"}}));
}

// Everything under `root`, a line per entry: its path, whether it is a folder or a
// file, its permissions and a file's bytes.
std::vector<std::string> treeOf(const std::filesystem::path& root) {
    std::vector<std::string> lines;
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::filesystem::file_status status = std::filesystem::symlink_status(entry.path());
        std::string line = entry.path().lexically_relative(root).generic_string() + " perms " +
                           std::to_string(static_cast<unsigned>(status.permissions()));
        line += std::filesystem::is_directory(status) ? " folder" : " file " + readFileBytes(entry.path());
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The error a failed save returns: GetLastError's on Windows, errno's elsewhere, with
// the values a plain rewrite meets in each situation below.
#ifdef _WIN32
using SystemError = DWORD;
constexpr SystemError kFolderInTheWay = ERROR_ACCESS_DENIED;
constexpr SystemError kNoSuchFolder = ERROR_PATH_NOT_FOUND;
constexpr SystemError kFileInTheWay = ERROR_PATH_NOT_FOUND;
#else
using SystemError = int;
constexpr SystemError kFolderInTheWay = EISDIR;
constexpr SystemError kNoSuchFolder = ENOENT;
constexpr SystemError kFileInTheWay = ENOTDIR;
#endif

// Saves that cannot be made, where a plain rewrite could not be made either, on every
// platform (under Wine, the Windows branch that ships): the save fails with the
// system's error for it, leaves no temporary and changes nothing. Faults that need
// other users, limits or a killed writer are in BindingFileFaultTest.
TEST_F(BindingFileOnDisk, SaveThatCannotBeMadeChangesNothing) {
    struct FailCase {
        const char* name;
        std::filesystem::path (*build)(const std::filesystem::path& folder);
        SystemError error;
    };
    const FailCase cases[] = {
        {"a folder where the file should be",
         [](const std::filesystem::path& d) {
             std::filesystem::create_directory(d / kBindingFileName);
             writeFileBytes(d / kBindingFileName / "inside", "kept");
             return d / kBindingFileName;
         },
         kFolderInTheWay},
        {"missing folder", [](const std::filesystem::path& d) { return d / "missing" / kBindingFileName; },
         kNoSuchFolder},
        {"a file where the folder should be",
         [](const std::filesystem::path& d) {
             writeFileBytes(d / "plain", "1 old\r\n");
             return d / "plain" / kBindingFileName;
         },
         kFileInTheWay},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder fresh;
        const std::filesystem::path target = c.build(fresh.path());
        const std::vector<std::string> before = treeOf(fresh.path());
        const std::error_code error = saveBindingBytes(target, formatBindings({{2, "new"}}));
        EXPECT_TRUE(error) << "the save reported success";
        EXPECT_EQ(static_cast<SystemError>(error.value()), c.error);
        EXPECT_EQ(treeOf(fresh.path()), before);
    }
}

TEST_F(BindingFileOnDisk, EmptyTableWritesAnEmptyFileOverTheOldOne) {
    writeFileBytes(file, "1 a\r\n");
    ASSERT_TRUE(saveBindingFile(file, {}));
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST_F(BindingFileOnDisk, SlotsAreWrittenInSignedNumericOrder) {
    ASSERT_TRUE(saveBindingFile(file, {{10, "j"}, {0, "z"}, {9, "i"}, {-3, "m"}, {INT_MAX, "hi"}, {INT_MIN, "lo"}}));
    EXPECT_EQ(readFileBytes(file), "-2147483648 lo\r\n-3 m\r\n0 z\r\n9 i\r\n10 j\r\n2147483647 hi\r\n");
}

TEST_F(BindingFileOnDisk, BlankEdgesOfCodesDoNotSurviveARoundTrip) {
    ASSERT_TRUE(saveBindingFile(file, {{1, " \tlead"}, {2, " \t "}, {3, ""}, {4, "trail  "}}));
    EXPECT_EQ(readFileBytes(file), "1  \tlead\r\n2  \t \r\n3 \r\n4 trail  \r\n");
    EXPECT_EQ(loadFresh(), (BindingTable{{1, "lead"}, {4, "trail  "}}));
}

TEST_F(BindingFileOnDisk, CodeBytesRoundTripUnchanged) {
    // 0x1A ends a file in Windows text mode; NUL, lone CR and non-UTF-8 bytes must pass too.
    const BindingTable table = {{0, "a\x1A"
                                    "b"},
                                {1, "nul\0inside"s},
                                {2, "cr\rmid"},
                                {3, "\xFF\xFE\xEF\xBB\xBF"}};
    ASSERT_TRUE(saveBindingFile(file, table));
    EXPECT_EQ(readFileBytes(file), "0 a\x1A"
                                   "b\r\n1 nul\0inside\r\n2 cr\rmid\r\n3 \xFF\xFE\xEF\xBB\xBF\r\n"s);
    EXPECT_EQ(loadFresh(), table);
}

TEST_F(BindingFileOnDisk, LargeTableRoundTrips) {
    BindingTable table;
    for (std::int32_t slot = -50000; slot < 50000; slot += 7) {
        table[slot] = "code-" + std::to_string(slot) + std::string(static_cast<std::size_t>(slot & 63), 'x');
    }
    ASSERT_TRUE(saveBindingFile(file, table));
    EXPECT_EQ(loadFresh(), table);
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{kBindingFileName});
}

#ifdef _WIN32
// Windows file attributes through a save. A read-only file is one a plain rewrite
// could not open, so the save leaves it alone; any other file is replaced with its
// attributes kept.
TEST_F(BindingFileOnDisk, WindowsAttributesOfTheOldFile) {
    struct AttributeCase {
        DWORD attributes;
        bool saves;
    };
    const std::vector<AttributeCase> cases = {
        {FILE_ATTRIBUTE_READONLY, false},
        {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, false},
        {FILE_ATTRIBUTE_HIDDEN, true},
        {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE, true},
    };
    const std::string oldBytes = "1 old\r\n";
    for (const AttributeCase& c : cases) {
        SCOPED_TRACE("attributes " + std::to_string(c.attributes));
        writeFileBytes(file, oldBytes);
        ASSERT_TRUE(SetFileAttributesW(file.c_str(), c.attributes));
        ASSERT_EQ(GetFileAttributesW(file.c_str()) & c.attributes, c.attributes);

        const std::error_code saveError = saveBindingBytes(file, formatBindings({{2, "new"}}));
        const bool saved = !saveError;
        const DWORD error = static_cast<DWORD>(saveError.value());
        EXPECT_EQ(saved, c.saves);
        if (!saved) {
            EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
        }
        EXPECT_EQ(readFileBytes(file), c.saves ? "2 new\r\n" : oldBytes);
        EXPECT_EQ(GetFileAttributesW(file.c_str()) & c.attributes, c.attributes);
        EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{kBindingFileName});
        // Read-only files cannot be written over or removed by the next case and the folder's cleanup.
        ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL));
    }
}
#endif

} // namespace
