// Faults a save must survive, shown on the real file system with forked children:
// a writer killed at random moments, a file-size limit, folders that cannot take
// the file, and binding files that cannot be read.
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BindingFile.h"
#include "BindingFileIO.h"
#include "FolderEntries.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A table of `count` bindings whose codes all carry `tag`, so that no part of one
// table can pass for another.
BindingTable sampleTable(const std::string& tag, int count) {
    BindingTable table;
    for (int i = 0; i < count; ++i) {
        table[i * 3 - 100] = tag + " code " + std::to_string(i) + " ;x\"y";
    }
    return table;
}

// Kills in the killed-writer loop: 1000 unless GORVANE_KILL_COUNT asks for another
// number (more for a long soak, fewer while working on the suite).
int killCount() {
    const char* text = std::getenv("GORVANE_KILL_COUNT");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : 1000;
}

// Runs `body` in a forked child, as an unprivileged user when `unprivileged` (root
// ignores permission bits). True when the child ran and `body` returned true.
bool runInChild(bool unprivileged, const std::function<bool()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (unprivileged && geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
                _exit(2);
            }
        }
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class BindingFileFaults : public testing::Test {
protected:
    TempFolder folder;
    const fs::path dataFolder = folder.path() / "data";
    const fs::path file = dataFolder / kBindingFileName;
    const BindingTable oldTable = sampleTable("old", 3);
    std::string oldBytes;

    void SetUp() override {
        fs::create_directory(dataFolder);
        ASSERT_TRUE(saveBindingFile(file, oldTable));
        oldBytes = readFileBytes(file);
        ASSERT_FALSE(oldBytes.empty());
    }

    void expectOldFileAlone() {
        EXPECT_EQ(readFileBytes(file), oldBytes);
        EXPECT_EQ(folderEntries(dataFolder), std::vector<std::string>{kBindingFileName});
    }
};

TEST_F(BindingFileFaults, KilledWriterNeverLeavesATornOrMissingFile) {
    fs::remove(file);
    std::vector<BindingTable> tables;
    for (int i = 0; i < 6; ++i) {
        tables.push_back(sampleTable("table" + std::to_string(i), 200 + 150 * i));
    }

    // Kill delays spread over a few saves, measured on this machine's disk; capped, so
    // that a slow disk cannot stretch the loop beyond kills x (cap + one fork).
    const auto timingStart = std::chrono::steady_clock::now();
    for (const BindingTable& table : tables) {
        ASSERT_TRUE(saveBindingFile(file, table));
    }
    const auto averageSave = (std::chrono::steady_clock::now() - timingStart) / tables.size();
    constexpr std::chrono::microseconds kDelayCap = std::chrono::milliseconds(100);
    const auto longestDelay =
        std::min(std::chrono::duration_cast<std::chrono::microseconds>(averageSave * 4), kDelayCap);
    fs::remove(file);

    const int killsWanted = killCount();
    std::mt19937 random(12345);
    std::uniform_int_distribution<long long> delay(0, std::max<long long>(longestDelay.count(), 200));
    int kills = 0;
    int torn = 0;
    int missingAfterWrite = 0;
    bool written = false;
    std::set<std::size_t> tablesSeen;
    const auto loopStart = std::chrono::steady_clock::now();
    while (kills < killsWanted) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each child starts at another table, so the file moves on between kills.
            std::size_t i = static_cast<std::size_t>(kills) % tables.size();
            const char ready = 1;
            if (write(started[1], &ready, 1) != 1) {
                _exit(2);
            }
            for (;; i = (i + 1) % tables.size()) {
                saveBindingFile(file, tables[i]);
            }
        }
        // The delay counts from the child's first save, not from the slower fork.
        char ready = 0;
        ASSERT_EQ(read(started[0], &ready, 1), 1);
        close(started[0]);
        close(started[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ++kills;

        if (!fs::exists(file)) {
            missingAfterWrite += written ? 1 : 0;
            continue;
        }
        written = true;
        BindingTable loaded;
        ASSERT_EQ(loadBindingFile(file, loaded), LoadResult::Loaded);
        const auto match = std::find(tables.begin(), tables.end(), loaded);
        if (match == tables.end()) {
            ++torn;
        } else {
            tablesSeen.insert(static_cast<std::size_t>(match - tables.begin()));
        }
    }
    const std::size_t leftovers = folderEntries(dataFolder).size() - (written ? 1 : 0);
    const auto loopTime =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - loopStart);
    std::printf("kills %d, torn files %d, missing after first write %d, distinct tables seen %zu, "
                "temporaries left by killed writers %zu, longest delay %lld us, loop %lld ms\n",
                kills, torn, missingAfterWrite, tablesSeen.size(), leftovers,
                static_cast<long long>(longestDelay.count()), static_cast<long long>(loopTime.count()));
    RecordProperty("kills", kills);
    RecordProperty("torn", torn);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(missingAfterWrite, 0);
    // Without these the loop would have shown nothing: the child must have got its
    // saves through, and more than one of them.
    EXPECT_TRUE(written);
    EXPECT_GT(tablesSeen.size(), 1u);
}

TEST_F(BindingFileFaults, FileSizeLimitDuringSaveKeepsTheOldFile) {
    constexpr rlim_t kLimit = 4096;
    const std::string newBytes = formatBindings(sampleTable("new", 500));
    ASSERT_LT(oldBytes.size(), kLimit);
    ASSERT_GT(newBytes.size(), kLimit);
    const bool failedWithSizeError = runInChild(false, [&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kLimit, kLimit};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0 && !saveBindingFile(file, sampleTable("new", 500)) &&
               errno == EFBIG;
    });
    EXPECT_TRUE(failedWithSizeError);
    expectOldFileAlone();
}

TEST_F(BindingFileFaults, UnwritableFolderChangesNothing) {
    ASSERT_EQ(chmod(dataFolder.c_str(), 0555), 0);
    const bool saveFailed = runInChild(true, [&] { return !saveBindingFile(file, sampleTable("new", 10)); });
    EXPECT_TRUE(saveFailed);
    expectOldFileAlone();
}

TEST_F(BindingFileFaults, FolderThatCannotTakeTheFileGetsNothing) {
    const fs::path regularFile = folder.path() / "plain";
    writeFileBytes(regularFile, "plain bytes");
    const fs::path bindingDirectory = folder.path() / "holder" / kBindingFileName;
    fs::create_directories(bindingDirectory);
    const std::vector<std::string> before = folderEntries(folder.path());

    for (const fs::path& target : {folder.path() / "missing" / kBindingFileName, regularFile / kBindingFileName,
                                   bindingDirectory}) {
        SCOPED_TRACE(target.string());
        EXPECT_FALSE(saveBindingFile(target, sampleTable("new", 10)));
        EXPECT_EQ(folderEntries(folder.path()), before);
    }
    EXPECT_EQ(readFileBytes(regularFile), "plain bytes");
    EXPECT_TRUE(fs::is_directory(bindingDirectory));
    EXPECT_EQ(folderEntries(folder.path() / "holder"), std::vector<std::string>{kBindingFileName});
    EXPECT_TRUE(fs::is_empty(bindingDirectory));
}

TEST_F(BindingFileFaults, UnreadableBindingFileLeavesTheTableAlone) {
    const BindingTable before = {{7, "kept"}};
    BindingTable table = before;
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(loadBindingFile(file, table), LoadResult::Unreadable);
    EXPECT_EQ(table, before);

    fs::remove(file);
    ASSERT_TRUE(saveBindingFile(file, oldTable));
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    const bool tableUnchanged = runInChild(true, [&] {
        BindingTable childTable = before;
        return loadBindingFile(file, childTable) == LoadResult::Unreadable && childTable == before;
    });
    EXPECT_TRUE(tableUnchanged);
}

} // namespace
