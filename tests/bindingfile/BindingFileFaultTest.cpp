// Faults a save must survive, shown on the real file system with forked children:
// a writer killed at random moments of a save; a table of file-system situations (read-only
// and private files, symbolic and hard links, folders that take no new entries,
// file-size limits, other owners, a pipe, a full disk) where each save is set
// against a plain truncating rewrite of the same fixture and must never do worse;
// and a binding file its user may not read. Faults that need no fork are in
// BindingFileTest, which also runs under Wine.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "bindings/BindingFile.h"
#include "bindings/BindingFileIO.h"
#include "tests/support/FileSystemSnapshot.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/TempFolder.h"

using namespace gorvane;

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

// Why a forked child did not run its body.
enum class ChildTrouble : char { none, cannotDropPrivileges, cannotReachFolder };

// Runs `body` in a forked child and gives back what it returned (a plain value). When
// `unprivileged`, the child runs as the user nobody (root ignores permission bits)
// and must be able to enter `folder`; a child that cannot drop its privileges or
// reach the folder fails the test, as a permission test run as root shows nothing.
template <typename Body, typename Result>
testing::AssertionResult runInChild(bool unprivileged, const fs::path& folder, Body body, Result& result) {
    struct Message {
        ChildTrouble trouble;
        int error;
        Result value;
    };
    int channel[2];
    if (pipe(channel) != 0) {
        return testing::AssertionFailure() << "pipe: " << std::strerror(errno);
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        Message message = {};
        if (unprivileged && !dropToUnprivilegedUser()) {
            message.trouble = ChildTrouble::cannotDropPrivileges;
            message.error = errno;
        } else if (unprivileged && access(folder.c_str(), X_OK) != 0) {
            message.trouble = ChildTrouble::cannotReachFolder;
            message.error = errno;
        } else {
            message.value = body();
        }
        const bool told = write(channel[1], &message, sizeof message) == static_cast<ssize_t>(sizeof message);
        _exit(told ? 0 : 1);
    }
    close(channel[1]);
    Message message = {};
    const bool heard = child > 0 && read(channel[0], &message, sizeof message) == static_cast<ssize_t>(sizeof message);
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !heard) {
        return testing::AssertionFailure() << "the child did not report back (wait status " << status << ")";
    }
    if (message.trouble == ChildTrouble::cannotDropPrivileges) {
        return testing::AssertionFailure() << "the child could not drop root's privileges to nobody (" << kNobody
                                           << "): " << std::strerror(message.error);
    }
    if (message.trouble == ChildTrouble::cannotReachFolder) {
        return testing::AssertionFailure() << "nobody cannot enter " << folder << " (" << std::strerror(message.error)
                                           << "); set TMPDIR to a folder everyone may enter";
    }
    result = message.value;
    return testing::AssertionSuccess();
}

// Forks a child that saves `tables` in turn from `first` on. After each save the child
// says so on one pipe and waits on another for leave to go on; the parent lets it
// finish `savesBefore` saves, lets it start the next one and kills it `delay` later.
// However slow the machine, the kill meets the child inside that save or waiting after
// it, so the file holds one of the two tables around it. Gives back whether the child
// died of the kill.
bool killWriterDuringSave(const fs::path& file, const std::vector<BindingTable>& tables, std::size_t first,
                          int savesBefore, std::chrono::microseconds delay) {
    int done[2];
    int proceed[2];
    EXPECT_EQ(pipe(done), 0);
    EXPECT_EQ(pipe(proceed), 0);
    const pid_t child = fork();
    EXPECT_GE(child, 0);
    if (child == 0) {
        for (std::size_t i = first;; i = (i + 1) % tables.size()) {
            saveBindingFile(file, tables[i]);
            char token = 1;
            if (write(done[1], &token, 1) != 1 || read(proceed[0], &token, 1) != 1) {
                _exit(2);
            }
        }
    }
    for (int save = 0; save < savesBefore; ++save) {
        char token = 0;
        EXPECT_EQ(read(done[0], &token, 1), 1);
        EXPECT_EQ(write(proceed[1], &token, 1), 1);
    }
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    for (const int fd : {done[0], done[1], proceed[0], proceed[1]}) {
        close(fd);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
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
};

TEST_F(BindingFileFaults, KilledWriterNeverLeavesATornOrMissingFile) {
    fs::remove(file);
    std::vector<BindingTable> tables;
    for (int i = 0; i < 6; ++i) {
        tables.push_back(sampleTable("table" + std::to_string(i), 200 + 150 * i));
    }

    // Kill delays spread over a little more than one save, measured on this machine's
    // disk, so that most kills fall inside one; capped, so that a slow disk cannot
    // stretch the loop beyond kills x (cap + two saves). Where they fall decides no
    // result: the loop only reports it.
    const auto timingStart = std::chrono::steady_clock::now();
    for (const BindingTable& table : tables) {
        ASSERT_TRUE(saveBindingFile(file, table));
    }
    const auto averageSave = (std::chrono::steady_clock::now() - timingStart) / tables.size();
    constexpr std::chrono::microseconds kDelayCap = std::chrono::milliseconds(100);
    const auto longestDelay =
        std::min(std::chrono::duration_cast<std::chrono::microseconds>(averageSave * 3 / 2), kDelayCap);
    fs::remove(file);

    const int killsWanted = killCount();
    std::mt19937 random(12345);
    std::uniform_int_distribution<long long> delay(0, std::max<long long>(longestDelay.count(), 200));
    int torn = 0;
    int keptEarlier = 0;
    int reachedLater = 0;
    std::set<std::size_t> tablesSeen;
    const auto loopStart = std::chrono::steady_clock::now();
    for (int kill = 0; kill < killsWanted; ++kill) {
        // Each child starts at another table, so the file moves on between kills.
        const std::size_t first = static_cast<std::size_t>(kill) % tables.size();
        const int savesBefore = 1 + kill % 2;
        const std::size_t earlier = (first + static_cast<std::size_t>(savesBefore) - 1) % tables.size();
        const std::size_t later = (earlier + 1) % tables.size();
        ASSERT_TRUE(killWriterDuringSave(file, tables, first, savesBefore, std::chrono::microseconds(delay(random))));
        ASSERT_FALSE(HasFatalFailure());

        BindingTable loaded;
        ASSERT_EQ(loadBindingFile(file, loaded), LoadResult::Loaded) << "kill " << kill << ": the file is gone";
        const auto match = std::find(tables.begin(), tables.end(), loaded);
        if (match == tables.end()) {
            ++torn;
            continue;
        }
        const std::size_t seen = static_cast<std::size_t>(match - tables.begin());
        tablesSeen.insert(seen);
        EXPECT_TRUE(seen == earlier || seen == later)
            << "kill " << kill << ": table " << seen << ", neither the one saved before the kill nor the one after";
        keptEarlier += seen == earlier ? 1 : 0;
        reachedLater += seen == later ? 1 : 0;
    }
    const std::size_t leftovers = folderEntries(dataFolder).size() - 1;
    const auto loopTime =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - loopStart);
    std::printf("kills %d, torn files %d, file kept the table saved before the kill %d, held the next one %d, "
                "temporaries left by killed writers %zu, longest delay %lld us, loop %lld ms\n",
                killsWanted, torn, keptEarlier, reachedLater, leftovers, static_cast<long long>(longestDelay.count()),
                static_cast<long long>(loopTime.count()));
    RecordProperty("kills", killsWanted);
    RecordProperty("torn", torn);
    EXPECT_EQ(torn, 0);
    // Every child started at another table, so the loop saw several: it showed something.
    EXPECT_GT(tablesSeen.size(), 1u);
}

// Who owns a fixture's file or folder: a user and a group.
struct Owner {
    uid_t user;
    gid_t group;
};

constexpr Owner kRoot = {0, 0};

// The user whose saves the permission situations make: nobody when the suite runs as
// root, else the user running it.
Owner saver() {
    const UnprivilegedUser user = unprivilegedUser();
    return {user.uid, user.gid};
}

std::string oldTableBytes() {
    return formatBindings(sampleTable("old", 3));
}

// Big enough to cross the size limit below, which the old table stays under.
BindingTable newTable() {
    return sampleTable("new", 500);
}

// A new table whose file is exactly `size` bytes (at least one short line's): one
// binding, its code padded.
BindingTable newTableOfSize(std::size_t size) {
    BindingTable table = {{1, "new"}};
    table[1] += std::string(size - std::min(size, formatBindings(table).size()), 'n');
    return table;
}

constexpr rlim_t kSizeLimit = 4096;

// Fixture parts, made by the test's own user and given to `owner`; a `mode` of 0
// leaves the mode as made.
void giveTo(const fs::path& path, Owner owner, mode_t mode) {
    if (lchown(path.c_str(), owner.user, owner.group) != 0) {
        ADD_FAILURE() << "cannot give " << path << " to " << owner.user << ": " << std::strerror(errno);
    }
    if (mode != 0 && chmod(path.c_str(), mode) != 0) {
        ADD_FAILURE() << "chmod " << path << ": " << std::strerror(errno);
    }
}

fs::path oldFile(const fs::path& path, mode_t mode, Owner owner = saver()) {
    writeFileBytes(path, oldTableBytes());
    giveTo(path, owner, mode);
    return path;
}

fs::path folderAt(const fs::path& path, mode_t mode, Owner owner = saver()) {
    fs::create_directory(path);
    giveTo(path, owner, mode);
    return path;
}

fs::path linkAt(const fs::path& path, const char* text) {
    if (symlink(text, path.c_str()) != 0) {
        ADD_FAILURE() << "symlink " << path << ": " << std::strerror(errno);
    }
    giveTo(path, saver(), 0);
    return path;
}

fs::path hardLinked(const fs::path& path, const fs::path& otherName) {
    if (link(path.c_str(), otherName.c_str()) != 0) {
        ADD_FAILURE() << "link " << otherName << ": " << std::strerror(errno);
    }
    return path;
}

// The new table saved: the large one, or one whose file takes exactly the space on
// disk the old file has, or half of it.
enum class NewSize { large, oldFileSpace, halfOldFileSpace };

// Access-list entries as the kernel stores them in system.posix_acl_access and
// system.posix_acl_default: a version, then (tag, permissions, id) in tag order.
struct AccessEntry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id;
};
constexpr std::uint16_t kOwnerEntry = 0x01, kUserEntry = 0x02, kGroupEntry = 0x04, kMaskEntry = 0x10,
                        kOtherEntry = 0x20;
constexpr std::uint32_t kNoId = 0xffffffff;
constexpr uid_t kDaemon = 1;

void setAccessList(const fs::path& path, const char* attribute, std::initializer_list<AccessEntry> entries) {
    std::string value(4, '\0');
    value[0] = 2; // the format's version, little-endian
    for (const AccessEntry& entry : entries) {
        char bytes[8];
        std::memcpy(bytes, &entry.tag, 2);
        std::memcpy(bytes + 2, &entry.permissions, 2);
        std::memcpy(bytes + 4, &entry.id, 4);
        value.append(bytes, sizeof bytes);
    }
    if (setxattr(path.c_str(), attribute, value.data(), value.size(), 0) != 0) {
        ADD_FAILURE() << "setting " << attribute << " on " << path << ": " << std::strerror(errno);
    }
}

// A file its owner reads and writes, a group that reads, and one more user (daemon)
// who may write it: the mask is rw-, so the mode shows the group as rw- too.
fs::path withAccessList(const fs::path& path) {
    setAccessList(path, "system.posix_acl_access",
                  {{kOwnerEntry, 6, kNoId},
                   {kUserEntry, 6, kDaemon},
                   {kGroupEntry, 4, kNoId},
                   {kMaskEntry, 6, kNoId},
                   {kOtherEntry, 0, kNoId}});
    return path;
}

fs::path withUserAttribute(const fs::path& path) {
    const std::string value = "where this file came from";
    if (setxattr(path.c_str(), "user.origin", value.data(), value.size(), 0) != 0) {
        ADD_FAILURE() << "user.origin on " << path << ": " << std::strerror(errno);
    }
    return path;
}

// Bind mounts made by fixtures, undone when the situation's run is over.
std::vector<fs::path> fixtureMounts;

fs::path bindMounted(const fs::path& source, const fs::path& at) {
    writeFileBytes(at, "");
    giveTo(at, saver(), 0644);
    const testing::AssertionResult own = ownMountNamespace();
    if (!own) {
        ADD_FAILURE() << own.message();
    } else if (mount(source.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        ADD_FAILURE() << "bind mount " << source << " at " << at << ": " << std::strerror(errno);
    } else {
        fixtureMounts.push_back(at);
    }
    return at;
}

class FixtureMountsUndone {
public:
    FixtureMountsUndone() = default;
    FixtureMountsUndone(const FixtureMountsUndone&) = delete;
    FixtureMountsUndone& operator=(const FixtureMountsUndone&) = delete;
    ~FixtureMountsUndone() {
        for (const fs::path& at : fixtureMounts) {
            if (umount2(at.c_str(), MNT_DETACH) != 0) {
                ADD_FAILURE() << "umount " << at << ": " << std::strerror(errno);
            }
        }
        fixtureMounts.clear();
    }
};

// A file-system situation a save meets. The fixture is built in `data`, a folder of
// the saver's with mode 0755, and gives the path the save is handed.
struct Situation {
    const char* name;
    bool unprivileged; // saved as the saver (nobody), else as root
    rlim_t sizeLimit;  // RLIMIT_FSIZE during the save; 0 for none
    int plainError;    // the plain rewrite's errno there; 0 when it saves
    fs::path (*build)(const fs::path& data);
    Disk disk = Disk::ordinary;
    NewSize newSize = NewSize::large;
};

fs::path oldBindingFile(const fs::path& data) {
    return oldFile(data / kBindingFileName, 0644);
}

const Situation kSituations[] = {
    {"read-only file", true, 0, EACCES, [](const fs::path& d) { return oldFile(d / kBindingFileName, 0444); }},
    {"private file (0600)", true, 0, 0, [](const fs::path& d) { return oldFile(d / kBindingFileName, 0600); }},
    {"symbolic link", true, 0, 0,
     [](const fs::path& d) {
         oldFile(d / "real.cfg", 0640);
         return linkAt(d / kBindingFileName, "real.cfg");
     }},
    {"chain of relative links through other folders", true, 0, 0,
     [](const fs::path& d) {
         folderAt(d / "a", 0755);
         folderAt(d / "b", 0755);
         oldFile(d / "b" / "real.cfg", 0644);
         linkAt(d / "a" / "middle", "../b/real.cfg");
         return linkAt(d / kBindingFileName, "a/middle");
     }},
    {"dangling symbolic link", true, 0, 0, [](const fs::path& d) { return linkAt(d / kBindingFileName, "real.cfg"); }},
    {"hard link", true, 0, 0,
     [](const fs::path& d) { return hardLinked(oldFile(d / kBindingFileName, 0644), d / "other.cfg"); }},
    {"writable file in a folder that takes no new entries (0555)", true, 0, 0,
     [](const fs::path& d) {
         oldFile(d / kBindingFileName, 0644);
         giveTo(d, saver(), 0555);
         return d / kBindingFileName;
     }},
    {"root's file in root's folder (0555)", true, 0, EACCES,
     [](const fs::path& d) {
         oldFile(d / kBindingFileName, 0644, kRoot);
         giveTo(d, kRoot, 0555);
         return d / kBindingFileName;
     }},
    {"root's file that anyone may write", true, 0, 0,
     [](const fs::path& d) { return oldFile(d / kBindingFileName, 0666, kRoot); }},
    {"nobody's file saved by root", false, 0, 0, [](const fs::path& d) { return oldFile(d / kBindingFileName, 0640); }},
    {"named pipe (not a regular file, like /dev/null)", true, 0, 0,
     [](const fs::path& d) {
         if (mkfifo((d / kBindingFileName).c_str(), 0644) != 0) {
             ADD_FAILURE() << "mkfifo: " << std::strerror(errno);
         }
         giveTo(d / kBindingFileName, saver(), 0644);
         return d / kBindingFileName;
     }},
    {"no file yet", true, 0, 0, [](const fs::path& d) { return d / kBindingFileName; }},
    // A missing folder, a file where the folder should be and a folder where the file
    // should be need no other user: BindingFileTest shows them on every platform.
    {"file-size limit in the middle of a save", false, kSizeLimit, EFBIG,
     [](const fs::path& d) { return oldFile(d / kBindingFileName, 0644); }},
    {"file-size limit on a hard-linked file", false, kSizeLimit, EFBIG,
     [](const fs::path& d) { return hardLinked(oldFile(d / kBindingFileName, 0644), d / "other.cfg"); }},
    // The plain rewrite's truncation frees the old file's blocks and its writes take
    // them again; a temporary beside it finds none.
    {"full disk, new table half the old file's space", true, 0, 0, oldBindingFile, Disk::noFreeBlocks,
     NewSize::halfOldFileSpace},
    {"full disk, new table exactly the old file's space", true, 0, 0, oldBindingFile, Disk::noFreeBlocks,
     NewSize::oldFileSpace},
    {"full disk, new table larger than the old file's space", true, 0, ENOSPC, oldBindingFile, Disk::noFreeBlocks},
    {"no free inodes, so no temporary can be made", true, 0, 0, oldBindingFile, Disk::noFreeInodes},
    // What a rename would drop and a plain rewrite keeps on the file itself.
    {"file with an access list (a named user, a mask)", true, 0, 0,
     [](const fs::path& d) { return withAccessList(oldBindingFile(d)); }},
    {"file with an access list, on tmpfs", true, 0, 0,
     [](const fs::path& d) { return withAccessList(oldBindingFile(d)); }, Disk::tmpfs},
    {"file with a user extended attribute", true, 0, 0,
     [](const fs::path& d) { return withUserAttribute(oldBindingFile(d)); }},
    {"file with a user extended attribute, on tmpfs", true, 0, 0,
     [](const fs::path& d) { return withUserAttribute(oldBindingFile(d)); }, Disk::tmpfs},
    {"file without an access list in a folder with a default one", true, 0, 0,
     [](const fs::path& d) {
         const fs::path file = oldBindingFile(d);
         setAccessList(d, "system.posix_acl_default",
                       {{kOwnerEntry, 7, kNoId},
                        {kUserEntry, 7, kDaemon},
                        {kGroupEntry, 5, kNoId},
                        {kMaskEntry, 7, kNoId},
                        {kOtherEntry, 5, kNoId}});
         return file;
     }},
    {"file that is a mount point (a file bind-mounted over it)", true, 0, 0,
     [](const fs::path& d) { return bindMounted(oldFile(d / "source.cfg", 0644), d / kBindingFileName); }},
};

// The new table a situation saves over the fixture's `target`.
BindingTable newTableFor(const Situation& situation, const fs::path& target) {
    if (situation.newSize == NewSize::large) {
        return newTable();
    }
    struct stat status = {};
    if (stat(target.c_str(), &status) != 0) {
        ADD_FAILURE() << "stat " << target << ": " << std::strerror(errno);
    }
    const std::size_t space = static_cast<std::size_t>(status.st_blocks) * 512;
    return newTableOfSize(situation.newSize == NewSize::oldFileSpace ? space : space / 2);
}

// The plain truncating rewrite every save is measured against: none, or the failed
// call's error.
std::error_code plainRewrite(const fs::path& target, const std::string& bytes) {
    const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return {errno, std::generic_category()};
    }
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            const std::error_code error(errno, std::generic_category());
            close(fd);
            return error;
        }
        done += static_cast<std::size_t>(written);
    }
    return close(fd) == 0 ? std::error_code() : std::error_code(errno, std::generic_category());
}

struct SaveResult {
    bool saved;
    int error;           // errno of a failed save; -1 when the size limit could not be set
    int descriptorsLeft; // descriptors open after the save less those before it
};

// The descriptors the process holds, as /proc lists them (the listing's own among them).
int openDescriptors() {
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// The file system a fixture lives on, by name where it is a common one.
std::string fileSystemOf(const fs::path& path) {
    struct statfs about = {};
    if (statfs(path.c_str(), &about) != 0) {
        return std::string("unknown: ") + std::strerror(errno);
    }
    switch (static_cast<unsigned long>(about.f_type)) {
    case 0xEF53:
        return "ext4";
    case 0x01021994:
        return "tmpfs";
    case 0x794C7630:
        return "overlay";
    case 0x58465342:
        return "xfs";
    case 0x9123683E:
        return "btrfs";
    default: {
        char hex[32];
        std::snprintf(hex, sizeof hex, "type 0x%lx", static_cast<unsigned long>(about.f_type));
        return hex;
    }
    }
}

std::string describe(const SaveResult& result) {
    return result.saved ? "saved" : std::string("failed: ") + std::strerror(result.error);
}

// Each situation twice on identical fresh fixtures: saved by Gorvane and by the plain
// rewrite. Gorvane must do as well: the same success or errno; the same entries,
// modes, owners, links and shared names; the old table or the new, never torn. Only
// where the plain rewrite tore the file must Gorvane have kept the old one instead.
// Whether it replaced, rewrote in place or refused, it leaves no descriptor open.
TEST(SaveAgainstPlainRewrite, NeverDoesWorse) {
    const std::string oldBytes = oldTableBytes();
    ASSERT_LT(oldBytes.size(), kSizeLimit);
    ASSERT_GT(formatBindings(newTable()).size(), kSizeLimit);
    for (const Situation& situation : kSituations) {
        SCOPED_TRACE(situation.name);
        SaveResult results[2] = {};
        std::vector<std::string> after[2];
        std::string newBytes[2];
        std::string fileSystem;
        for (const bool byGorvane : {false, true}) {
            TempFolder folder;
            ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
            const fs::path data = folderAt(folder.path() / "data", 0755);
            SmallDisk disk; // unmounted before the folder goes
            FixtureMountsUndone mounts;
            if (situation.disk != Disk::ordinary) {
                ASSERT_TRUE(disk.mount(data, situation.disk));
            }
            const testing::TestResult& soFar = *testing::UnitTest::GetInstance()->current_test_info()->result();
            const int failuresBefore = soFar.total_part_count();
            const fs::path target = situation.build(data);
            ASSERT_EQ(soFar.total_part_count(), failuresBefore) << "the fixture could not be built";
            fileSystem = fileSystemOf(data);
            const BindingTable table = newTableFor(situation, target);
            const std::string& bytes = newBytes[byGorvane] = formatBindings(table);
            if (situation.disk == Disk::noFreeBlocks || situation.disk == Disk::noFreeInodes) {
                ASSERT_TRUE(disk.fill(situation.disk));
            }
            SaveResult& result = results[byGorvane];
            ASSERT_TRUE(runInChild(
                situation.unprivileged, data,
                [&] {
                    umask(022);
                    // The child is a pipe's reader, so the writer's open does not wait for one.
                    struct stat status = {};
                    if (stat(target.c_str(), &status) == 0 && S_ISFIFO(status.st_mode)) {
                        open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                    }
                    if (situation.sizeLimit != 0) {
                        signal(SIGXFSZ, SIG_IGN);
                        const rlimit limit = {situation.sizeLimit, situation.sizeLimit};
                        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                            return SaveResult{false, -1, 0};
                        }
                    }
                    const int descriptors = openDescriptors();
                    const std::error_code error =
                        byGorvane ? saveBindingBytes(target, bytes) : plainRewrite(target, bytes);
                    return SaveResult{!error, error.value(), openDescriptors() - descriptors};
                },
                result));
            after[byGorvane] = snapshot(folder.path(), oldBytes, bytes);
        }
        const SaveResult& plain = results[0];
        const SaveResult& gorvane = results[1];
        const bool plainTore = showsTornFile(after[0]);
        std::printf("%-60s on %-7s plain rewrite %-44s Gorvane %s (new table %zu bytes)\n", situation.name,
                    fileSystem.c_str(), (describe(plain) + (plainTore ? ", file torn" : "")).c_str(),
                    describe(gorvane).c_str(), newBytes[1].size());
        EXPECT_EQ(newBytes[1], newBytes[0]) << "the two fixtures differ";
        // The fixture really is the situation named: the plain rewrite meets it as expected.
        EXPECT_EQ(plain.saved, situation.plainError == 0);
        EXPECT_EQ(plain.saved ? 0 : plain.error, situation.plainError) << describe(plain);
        EXPECT_EQ(gorvane.saved, plain.saved) << describe(gorvane);
        EXPECT_EQ(gorvane.error, plain.error) << describe(gorvane);
        // One descriptor left per save would run a long game out of them.
        EXPECT_EQ(gorvane.descriptorsLeft, 0) << "descriptors the save left open";

        EXPECT_EQ(after[1], withOldForTorn(after[0])) << "plain rewrite left:\n  " << testing::PrintToString(after[0]);
    }
}

// A file its owner may not read, as an ordinary user meets it (root reads any file).
// A folder in the file's place is in BindingFileTest.
TEST_F(BindingFileFaults, UnreadableBindingFileLeavesTheTableAlone) {
    const BindingTable before = {{7, "kept"}};
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(dataFolder.c_str(), 0755), 0);
    bool tableUnchanged = false;
    ASSERT_TRUE(runInChild(
        true, dataFolder,
        [&] {
            BindingTable childTable = before;
            return loadBindingFile(file, childTable) == LoadResult::Unreadable && childTable == before;
        },
        tableUnchanged));
    EXPECT_TRUE(tableUnchanged);
}

} // namespace
