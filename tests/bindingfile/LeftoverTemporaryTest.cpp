// Temporaries left behind by an earlier process that had this process's id. A save
// names its temporary "<file>.tmp<process id>-<n>", n counting this process's
// attempts from 0, and must step over a name that is taken and leave that file
// alone. A program of its own, so that its saves are the process's first and the
// names they try are known; it runs on Windows (under Wine) too.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#ifdef _WIN32
#  include <windows.h>
#else
#  include <unistd.h>
#endif

#include "bindings/BindingFile.h"
#include "bindings/BindingFileIO.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/TempFolder.h"

using namespace gorvane;

namespace {

unsigned long processId() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

TEST(LeftoverTemporaries, TakenNamesOfThisProcessAreSteppedOverAndKept) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / kBindingFileName;
    writeFileBytes(file, "1 old\r\n");

    // The first save meets three taken names before a free one; the second, whose
    // counter has moved on past them, meets one more.
    std::vector<std::string> leftovers;
    for (const int n : {0, 1, 2, 4}) {
        leftovers.push_back(std::string(kBindingFileName) + ".tmp" + std::to_string(processId()) + "-" +
                            std::to_string(n));
        writeFileBytes(folder.path() / leftovers.back(), "leftover " + std::to_string(n));
    }
    std::vector<std::string> expectedEntries = leftovers;
    expectedEntries.push_back(kBindingFileName);
    std::sort(expectedEntries.begin(), expectedEntries.end());

    ASSERT_TRUE(saveBindingFile(file, {{2, "new"}}));
    EXPECT_EQ(readFileBytes(file), "2 new\r\n");
    ASSERT_TRUE(saveBindingFile(file, {{3, "newer"}}));
    EXPECT_EQ(readFileBytes(file), "3 newer\r\n");

    EXPECT_EQ(folderEntries(folder.path()), expectedEntries);
    for (const int n : {0, 1, 2, 4}) {
        const std::string name =
            std::string(kBindingFileName) + ".tmp" + std::to_string(processId()) + "-" + std::to_string(n);
        EXPECT_EQ(readFileBytes(folder.path() / name), "leftover " + std::to_string(n)) << name;
    }
}

} // namespace
