// The Windows save set against the plain write an ofstream makes, under Wine as an
// ordinary user, in the file-system situations a player's folder can be in: each
// situation built twice on fresh identical fixtures, saved once by Gorvane's save
// and once by the plain write (both through the save agent), and Gorvane must never
// do worse. The fixtures are made here on the Linux side, which can make what a
// Windows program under Wine cannot: a folder that takes no new entries, another
// user's files, a full disk. Run with the Wine loader, its server and the agent:
//   windows_save_side_by_side WINE WINESERVER SAVE_AGENT_EXE [gtest flags]
//
// Sections: the tables' bytes; fixtures; the save agent's answer; the test. What a
// save left is compared through FileSystemSnapshot.h, the small disks are SmallDisk.h.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/FileSystemSnapshot.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"
#include "tests/windows_build/linux_driver/WineUser.h"

namespace {

namespace fs = std::filesystem;

WineTools wineTools;
fs::path saveAgent;

// Windows' error numbers the plain write meets here (GetLastError).
constexpr unsigned long kAccessDenied = 5;
constexpr unsigned long kPathNotFound = 3;
constexpr unsigned long kDiskFull = 112;

const char* const kFileName = "preset_bindings.cfg";

// ---- The tables' bytes -------------------------------------------------------------
// Written here in the binding file's own form (ascending slots, "slot code" and CR
// LF), which the agent checks against Gorvane's formatting before it saves.

std::string tableBytes(const std::vector<std::pair<int, std::string>>& bindings) {
    std::string bytes;
    for (const auto& [slot, code] : bindings) {
        bytes += std::to_string(slot) + " " + code + "\r\n";
    }
    return bytes;
}

// `count` bindings whose codes all carry `tag`, so that no part of one table can pass
// for another.
std::string taggedTable(const std::string& tag, int count) {
    std::vector<std::pair<int, std::string>> bindings;
    for (int i = 0; i < count; ++i) {
        bindings.emplace_back(i * 3 - 100, tag + " code " + std::to_string(i) + " x");
    }
    return tableBytes(bindings);
}

const std::string kOldBytes = taggedTable("old", 3);

// One binding whose line fills the file to exactly `size` bytes.
std::string tableOfSize(std::size_t size) {
    const std::string shortest = tableBytes({{1, "new"}});
    return tableBytes({{1, "new" + std::string(size - std::min(size, shortest.size()), 'n')}});
}

// ---- Fixtures ----------------------------------------------------------------------
// Made by the test's own user and given to the user who saves.

struct Owner {
    uid_t user;
    gid_t group;
};

Owner saver;

void giveTo(const fs::path& path, mode_t mode) {
    if (lchown(path.c_str(), saver.user, saver.group) != 0 || chmod(path.c_str(), mode) != 0) {
        ADD_FAILURE() << "cannot give " << path << " to user " << saver.user << ": " << std::strerror(errno);
    }
}

fs::path oldFile(const fs::path& path, mode_t mode) {
    if (!writeFileBytes(path, kOldBytes)) {
        ADD_FAILURE() << "cannot write " << path;
    }
    giveTo(path, mode);
    return path;
}

fs::path oldBindingFile(const fs::path& data) {
    return oldFile(data / kFileName, 0644);
}

// A run's fixture, removed with everything in it however the run ends. Its data
// folder may be left taking no new entries, which would keep an ordinary user (the
// test run without root) from removing what is in it, so it gets write permission
// back first.
struct FixtureFolder {
    explicit FixtureFolder(const fs::path& parent) : folder(parent), data(folder.path() / "data") {}
    ~FixtureFolder() { chmod(data.c_str(), 0755); }
    FixtureFolder(const FixtureFolder&) = delete;
    FixtureFolder& operator=(const FixtureFolder&) = delete;

    const fs::path& path() const { return folder.path(); }

    TempFolder folder;
    const fs::path data;
};

// The new table saved: a large one, or one whose file takes exactly the space on
// disk the old file has, or half of it, or one shorter than the old file's bytes (an
// in-place rewrite must cut the old file's tail, which the next load would read).
enum class NewSize { large, oldFileSpace, halfOldFileSpace, shorterThanOldFile };

// A situation a save meets. The fixture is built in `data`, a folder of the saver's
// with mode 0755, and gives the path the save is handed.
struct Situation {
    const char* name;
    unsigned long plainError; // the plain write's GetLastError there; 0 when it saves
    fs::path (*build)(const fs::path& data);
    Disk disk = Disk::ordinary;
    NewSize newSize = NewSize::large;
    bool heldOpen = false;                   // another program holds the file open without delete sharing
    const char* windowsAttributes = nullptr; // the target's Windows attributes (hexadecimal), given by the agent
};

fs::path inFolderTakingNoNewEntries(const fs::path& data) {
    oldBindingFile(data);
    giveTo(data, 0555);
    return data / kFileName;
}

fs::path hardLinked(const fs::path& data) {
    const fs::path file = oldBindingFile(data);
    if (link(file.c_str(), (data / "other.cfg").c_str()) != 0) {
        ADD_FAILURE() << "link: " << std::strerror(errno);
    }
    return file;
}

// The situations a save meets with an in-place rewrite come twice: with a new table
// longer than the old file and with one shorter.
const Situation kSituations[] = {
    {"writable file in a folder that takes no new entries (0555)", 0, inFolderTakingNoNewEntries},
    {"writable file in a folder that takes no new entries (0555), new table shorter than the old file", 0,
     inFolderTakingNoNewEntries, Disk::ordinary, NewSize::shorterThanOldFile},
    {"hard link", 0, hardLinked},
    {"hard link, new table shorter than the old file", 0, hardLinked, Disk::ordinary, NewSize::shorterThanOldFile},
    {"held open by another program without delete sharing", 0, oldBindingFile, Disk::ordinary, NewSize::large, true},
    {"held open by another program without delete sharing, new table shorter than the old file", 0, oldBindingFile,
     Disk::ordinary, NewSize::shorterThanOldFile, true},
    // Wine keeps them in the extended attribute user.DOSATTRIB, which the snapshot shows.
    {"hidden system file", 0, oldBindingFile, Disk::ordinary, NewSize::large, false, "6"},
    {"read-only file", kAccessDenied, [](const fs::path& d) { return oldFile(d / kFileName, 0444); }},
    {"no file yet", 0, [](const fs::path& d) { return d / kFileName; }},
    {"missing folder", kPathNotFound, [](const fs::path& d) { return d / "missing" / kFileName; }},
    // The plain write's truncation frees the old file's blocks and its writes take
    // them again; a temporary beside it finds none.
    {"full disk, new table half the old file's space", 0, oldBindingFile, Disk::noFreeBlocks,
     NewSize::halfOldFileSpace},
    {"full disk, new table exactly the old file's space", 0, oldBindingFile, Disk::noFreeBlocks, NewSize::oldFileSpace},
    {"full disk, new table shorter than the old file", 0, oldBindingFile, Disk::noFreeBlocks,
     NewSize::shorterThanOldFile},
    {"full disk, new table larger than the old file's space", kDiskFull, oldBindingFile, Disk::noFreeBlocks},
    {"no free inodes, so no temporary can be made", 0, oldBindingFile, Disk::noFreeInodes},
    {"no free inodes, new table shorter than the old file", 0, oldBindingFile, Disk::noFreeInodes,
     NewSize::shorterThanOldFile},
};

// The new table a situation saves over the fixture's `target`.
std::string newTableFor(const Situation& situation, const fs::path& target) {
    if (situation.newSize == NewSize::large) {
        return taggedTable("new", 500);
    }
    if (situation.newSize == NewSize::shorterThanOldFile) {
        return tableOfSize(kOldBytes.size() / 2);
    }
    struct stat status = {};
    if (stat(target.c_str(), &status) != 0) {
        ADD_FAILURE() << "stat " << target << ": " << std::strerror(errno);
    }
    const std::size_t space = static_cast<std::size_t>(status.st_blocks) * 512;
    return tableOfSize(situation.newSize == NewSize::oldFileSpace ? space : space / 2);
}

// ---- The save agent's answer -------------------------------------------------------

struct SaveResult {
    bool saved = false;
    unsigned long error = 0; // GetLastError of a failed save
};

std::string describe(const SaveResult& result) {
    return result.saved ? "saved" : "failed: error " + std::to_string(result.error);
}

testing::AssertionResult parseAnswer(const std::string& line, SaveResult& result) {
    if (line == "saved") {
        result = {true, 0};
        return testing::AssertionSuccess();
    }
    if (line.rfind("failed ", 0) == 0) {
        result = {false, std::stoul(line.substr(7))};
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the save agent said \"" << line << "\"";
}

// ---- The test ----------------------------------------------------------------------

// Each situation twice on identical fresh fixtures: saved by Gorvane and by the plain
// write, as the ordinary user. Gorvane must do as well: the same success or error;
// the same entries, modes, owners, attributes and shared names; the old table or the
// new, never torn. Only where the plain write tore the file must Gorvane have kept
// the old one instead. Whether the file system can reserve space for a file, which
// decides how the save makes sure of its room on a full disk, is said first.
TEST(WindowsSaveAgainstPlainWrite, NeverDoesWorse) {
    // Made before the Wine server starts, so that the server sees the small disks too.
    const testing::AssertionResult mountNamespace = ownMountNamespace();
    TempFolder suite;
    ASSERT_EQ(chmod(suite.path().c_str(), 0755), 0);
    WineUser wine(suite.path(), wineTools);
    saver = {wine.uid(), wine.gid()};
    ASSERT_TRUE(wine.prepare({saveAgent}));
    const std::string agent = windowsPath(wine.program(saveAgent.filename().string()));
    const fs::path tableFile = suite.path() / "programs" / "new-table.cfg";

    std::string reservation;
    const fs::path reserveProbe = suite.path() / "home" / "reserve-probe";
    ASSERT_TRUE(wine.run({agent, "reserve", windowsPath(reserveProbe), "1048576"}, reservation));
    std::printf("Can the file system under Wine reserve space for a file (FileAllocationInfo)? %s\n",
                reservation.c_str());
    RecordProperty("reservation", reservation);

    for (const Situation& situation : kSituations) {
        SCOPED_TRACE(situation.name);
        SaveResult results[2];
        std::vector<std::string> after[2];
        std::string newBytes[2];
        for (const bool byGorvane : {false, true}) {
            SCOPED_TRACE(byGorvane ? "saved by Gorvane's save" : "saved by the plain write");
            FixtureFolder folder(suite.path());
            ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
            const fs::path& data = folder.data;
            ASSERT_TRUE(fs::create_directory(data));
            giveTo(data, 0755);
            SmallDisk disk; // unmounted before the folder goes
            if (situation.disk != Disk::ordinary) {
                ASSERT_TRUE(mountNamespace);
                ASSERT_TRUE(disk.mount(data, situation.disk));
            }
            const fs::path target = situation.build(data);
            if (situation.windowsAttributes != nullptr) {
                std::string set;
                ASSERT_TRUE(wine.run({agent, "attributes", windowsPath(target), situation.windowsAttributes}, set));
                ASSERT_EQ(set, "set");
            }
            const std::string& bytes = newBytes[byGorvane] = newTableFor(situation, target);
            ASSERT_TRUE(writeFileBytes(tableFile, bytes));
            if (situation.disk != Disk::ordinary) {
                ASSERT_TRUE(disk.fill(situation.disk));
            }

            Started holder;
            std::string held;
            if (situation.heldOpen) {
                ASSERT_TRUE(wine.start({agent, "hold", windowsPath(target)}, holder));
                ASSERT_TRUE(readLine(holder.output, held));
                ASSERT_EQ(held, "held");
            }
            std::string answer;
            ASSERT_TRUE(wine.run(
                {agent, "save", byGorvane ? "gorvane" : "plain", windowsPath(target), windowsPath(tableFile)}, answer));
            ASSERT_TRUE(parseAnswer(answer, results[byGorvane]));
            if (situation.heldOpen) {
                ASSERT_EQ(write(holder.input, "\n", 1), 1);
                ASSERT_TRUE(readLine(holder.output, held));
                EXPECT_EQ(held, "released");
                ASSERT_TRUE(finish(holder));
            }
            after[byGorvane] = snapshot(folder.path(), kOldBytes, bytes);
        }
        const SaveResult& plain = results[0];
        const SaveResult& gorvane = results[1];
        const bool plainTore = showsTornFile(after[0]);
        std::printf("%-60s plain write %-30s Gorvane %s\n", situation.name,
                    (describe(plain) + (plainTore ? ", file torn" : "")).c_str(),
                    (describe(gorvane) + (showsTornFile(after[1]) ? ", file torn" : "")).c_str());
        EXPECT_EQ(newBytes[1], newBytes[0]) << "the two fixtures differ";
        // The fixture really is the situation named: the plain write meets it as expected.
        EXPECT_EQ(plain.saved ? 0 : plain.error, situation.plainError) << describe(plain);
        EXPECT_EQ(gorvane.saved, plain.saved) << describe(gorvane);
        EXPECT_EQ(gorvane.error, plain.error) << describe(gorvane);
        EXPECT_EQ(after[1], withOldForTorn(after[0]))
            << "the plain write left:\n  " << testing::PrintToString(after[0]);
    }
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s WINE WINESERVER SAVE_AGENT_EXE [gtest flags]\n", argv[0]);
        return 2;
    }
    wineTools = {argv[1], argv[2]};
    saveAgent = argv[3];
    return RUN_ALL_TESTS();
}
