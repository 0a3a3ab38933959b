// Fault injection at every file call of a save, as SQLite's I/O-error tests do. A small
// program saves the new table over a binding file holding the old one while the
// preloaded fault library fails its N-th file call, once or from then on, with the
// errors of a full disk or of a full quota; N runs from 1 until a save meets no fault.
// Three binding files are swept: a plain file and a symbolic link, both replaced by a
// renamed temporary, and a hard-linked file, which is rewritten in place. After each
// run: with a temporary, a fault after the rename left the new table; one before it
// that said the disk or quota was full (ENOSPC, EDQUOT) turned the save into an
// in-place rewrite, which got through a single fault with the new table and failed
// under a lasting one with the old file whole, its reservation failing before the
// first byte; any other fault before the rename failed the save and left the old
// file. In place, any fault failed the save, and one before the first byte written
// left the old file whole. Always: a failed save keeps the errno of the call that
// failed, no temporary is left beside the file, the file keeps its owner, mode and
// names.
// The same library stops the program before each file call of an in-place rewrite in
// turn, where it is killed: a kill at every step, whatever the machine's speed.
// A file system without extended attributes (every attribute call "not supported")
// still gets a renamed temporary, killed before each file call in turn.
// The cleanup's unlink is not failed: when that fails the temporary stays, whatever
// the save does.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "bindings/BindingFile.h"
#include "bindings/BindingFileIO.h"
#include "tests/faultinject/FaultTables.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/TempFolder.h"

using namespace gorvane;

extern char** environ;

namespace {

namespace fs = std::filesystem;

// More file calls than any save makes; reaching it means the sweep never ended.
constexpr int kMostCalls = 200;
// Small enough that the new table takes several writes, so faults fall between them.
constexpr int kWriteLimit = 64;

// What the fault library is told: the call to fail, once or from then on ("persist"),
// with the errors of a full "disk" or "quota"; or the call to stop before, where the
// program is killed.
struct FaultPlan {
    int failAt = 0;
    std::string mode = "once";
    std::string full = "disk";
    int stopAt = 0;
    std::string named; // fail the first call of this name instead ("rename", ...)
    int error = 0;     // with this errno instead of the call's usual one
};

struct SaveRun {
    bool reported = false; // the program exited normally with its line
    bool killed = false;   // it stopped where the plan said and was killed there
    std::string output;
    int saved = 0;
    int saveErrno = 0;
    int calls = 0;
    int faults = 0;
    std::string firstFault;
    int firstFaultErrno = 0;
    int renamedBeforeFault = 0;
    int wroteBeforeFault = 0;
};

std::vector<std::string> faultEnvironment(const FaultPlan& plan) {
    std::vector<std::string> environment;
    std::string sanitizerOptions;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.rfind("ASAN_OPTIONS=", 0) == 0) {
            sanitizerOptions = text.substr(13) + ":";
        } else if (text.rfind("LD_PRELOAD=", 0) != 0 && text.rfind("GORVANE_FAULT_", 0) != 0) {
            environment.push_back(text);
        }
    }
    environment.push_back(std::string("LD_PRELOAD=") + GORVANE_FAULT_LIBRARY);
    environment.push_back("GORVANE_FAULT_CALL=" + std::to_string(plan.failAt));
    environment.push_back("GORVANE_FAULT_MODE=" + plan.mode);
    environment.push_back("GORVANE_FAULT_FULL=" + plan.full);
    environment.push_back("GORVANE_FAULT_STOP=" + std::to_string(plan.stopAt));
    environment.push_back("GORVANE_FAULT_NAMED=" + plan.named);
    environment.push_back("GORVANE_FAULT_ERRNO=" + std::to_string(plan.error));
    environment.push_back("GORVANE_FAULT_WRITE_LIMIT=" + std::to_string(kWriteLimit));
    // The preloaded library comes before the sanitizer runtime, which it leaves working.
    environment.push_back("ASAN_OPTIONS=" + sanitizerOptions + "verify_asan_link_order=0");
    return environment;
}

SaveRun runSave(const fs::path& file, const FaultPlan& plan) {
    SaveRun run;
    std::vector<std::string> environment = faultEnvironment(plan);
    std::vector<char*> environmentPointers;
    for (std::string& entry : environment) {
        environmentPointers.push_back(entry.data());
    }
    environmentPointers.push_back(nullptr);
    std::string program = GORVANE_SAVE_UNDER_FAULT;
    std::string fileArgument = file.string();
    char* arguments[] = {program.data(), fileArgument.data(), nullptr};

    int output[2];
    if (pipe(output) != 0) {
        return run;
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execve(arguments[0], arguments, environmentPointers.data());
        _exit(127);
    }
    close(output[1]);
    // The program's one line fits in the pipe, so it is read once the program is over.
    int status = 0;
    if (child < 0 || waitpid(child, &status, WUNTRACED) != child) {
        close(output[0]);
        return run;
    }
    if (WIFSTOPPED(status)) {
        kill(child, SIGKILL);
        run.killed = waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        close(output[0]);
        return run;
    }
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(output[0], buffer, sizeof buffer)) > 0) {
        run.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(output[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return run;
    }
    char firstFault[16] = {};
    run.reported = std::sscanf(run.output.c_str(),
                               "saved=%d errno=%d calls=%d faults=%d first=%15s firsterrno=%d renamed-before-fault=%d "
                               "wrote-before-fault=%d",
                               &run.saved, &run.saveErrno, &run.calls, &run.faults, firstFault, &run.firstFaultErrno,
                               &run.renamedBeforeFault, &run.wroteBeforeFault) == 8;
    run.firstFault = firstFault;
    return run;
}

// The old file, in a mode no new file gets, and given to nobody when the suite runs
// as root (as CI does), so that a save that lost the owner or mode shows.
// An extended attribute every old file carries, which a save must keep.
constexpr const char* kAttributeName = "user.gorvane.note";
constexpr const char* kAttributeValue = "kept";

std::string attributeOf(const fs::path& path) {
    char value[64] = {};
    const ssize_t size = getxattr(path.c_str(), kAttributeName, value, sizeof value - 1);
    return size < 0 ? std::string("none: ") + std::strerror(errno) : std::string(value, static_cast<std::size_t>(size));
}

// The old file, in a mode no new file gets, given to nobody when the suite runs as root
// (as CI does), and with an extended attribute, so that a save that lost the owner,
// the mode or the attribute shows.
void makeOldFile(const fs::path& path, const std::string& oldBytes) {
    writeFileBytes(path, oldBytes);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
    }
    ASSERT_EQ(chmod(path.c_str(), 0640), 0) << path;
    ASSERT_EQ(setxattr(path.c_str(), kAttributeName, kAttributeValue, std::strlen(kAttributeValue), 0), 0)
        << path << ": " << std::strerror(errno) << " (this file system keeps no user attributes)";
}

// A binding file as a save finds it: a plain file, a symbolic link to the file, or
// one of the file's two hard links (which the save rewrites in place).
enum class Shape { file, symbolicLink, hardLink };

struct FaultSituation {
    const char* name;
    Shape shape;
    std::set<std::string> calls; // every kind of file call its save makes
};

const std::set<std::string> kRenameCalls = {
    "readlink", "open",  "fstat", "fchown", "fchmod",      "flistxattr",   "fgetxattr",    "fsetxattr",
    "write",    "fsync", "close", "rename", "open-folder", "fsync-folder", "close-folder",
};

// Calls that copy the old file's extended attributes to the temporary.
bool copiesAttributes(const std::string& call) {
    return call == "flistxattr" || call == "fgetxattr" || call == "fsetxattr";
}

const FaultSituation kFaultSituations[] = {
    {"file", Shape::file, kRenameCalls},
    {"symbolic link", Shape::symbolicLink, kRenameCalls},
    {"hard link", Shape::hardLink, {"readlink", "open", "fstat", "fallocate", "write", "ftruncate", "fsync", "close"}},
};

// The file's other name in the folder, which must stay the same file: the link's
// target or the second hard link. Empty for a plain file.
std::string otherName(Shape shape) {
    return shape == Shape::symbolicLink ? "real.cfg" : shape == Shape::hardLink ? "other.cfg" : "";
}

void build(Shape shape, const fs::path& folder, const std::string& oldBytes) {
    const fs::path file = folder / kBindingFileName;
    const fs::path other = folder / otherName(shape);
    if (shape == Shape::symbolicLink) {
        makeOldFile(other, oldBytes);
        ASSERT_EQ(symlink(otherName(shape).c_str(), file.c_str()), 0);
        return;
    }
    makeOldFile(file, oldBytes);
    if (shape == Shape::hardLink) {
        ASSERT_EQ(link(file.c_str(), other.c_str()), 0);
    }
}

// Whether `bytes` is what an in-place rewrite of `oldBytes` with `newBytes` may leave
// at some moment: the first k bytes of the new file over the old one, k from 0 to all
// of it, or the new file once cut to length. The first k bytes are exactly what a
// plain truncating rewrite killed at the same byte leaves, and all it leaves; the
// in-place rewrite keeps the old bytes after them rather than nothing.
bool isInPlaceState(const std::string& bytes, const std::string& oldBytes, const std::string& newBytes) {
    if (bytes == newBytes) {
        return true;
    }
    if (bytes.size() > oldBytes.size()) {
        return newBytes.compare(0, bytes.size(), bytes) == 0;
    }
    if (bytes.size() < oldBytes.size()) {
        return false;
    }
    // k may lie anywhere from where the old bytes resume to where the new ones end.
    const std::size_t newPrefix =
        std::mismatch(bytes.begin(), bytes.begin() + std::min(bytes.size(), newBytes.size()), newBytes.begin()).first -
        bytes.begin();
    const std::size_t oldSuffixStart =
        bytes.size() - (std::mismatch(bytes.rbegin(), bytes.rend(), oldBytes.rbegin()).first - bytes.rbegin());
    return oldSuffixStart <= newPrefix;
}

// A hard-linked binding file is rewritten in place, as a plain rewrite would do it. The
// writer is stopped before each of its file calls in turn and killed there, so kills
// fall before the first byte, between the writes and after the last one, on any disk
// and under any load. Each leaves a file whose first bytes are what the plain rewrite
// killed at the same byte would leave, followed only by the old file's bytes in their
// places, and both names still show it. The old file is shorter than the new one, then
// longer.
TEST(KilledInPlaceRewrite, NeverDoesWorseThanAPlainOne) {
    const std::string newBytes = formatBindings(newFaultTable());
    BindingTable longer;
    for (int slot = 0; slot < 40; ++slot) {
        longer[slot] = "old code " + std::to_string(slot) + " that runs longer than the new ones";
    }
    for (const BindingTable& oldTable : {oldFaultTable(), longer}) {
        const std::string oldBytes = formatBindings(oldTable);
        SCOPED_TRACE(oldBytes.size() < newBytes.size() ? "old file shorter" : "old file longer");
        int untouched = 0;
        int partly = 0;
        int complete = 0;
        int stopAt = 1;
        for (; stopAt <= kMostCalls; ++stopAt) {
            TempFolder folder;
            const fs::path file = folder.path() / kBindingFileName;
            ASSERT_NO_FATAL_FAILURE(build(Shape::hardLink, folder.path(), oldBytes));
            FaultPlan plan;
            plan.stopAt = stopAt;
            const SaveRun run = runSave(file, plan);
            if (!run.killed) {
                ASSERT_TRUE(run.reported) << run.output;
                EXPECT_EQ(run.saved, 1);
                EXPECT_EQ(readFileBytes(file), newBytes);
                break;
            }
            const std::string bytes = readFileBytes(file);
            EXPECT_TRUE(isInPlaceState(bytes, oldBytes, newBytes))
                << "killed before call " << stopAt << ": " << bytes.size()
                << " bytes, neither the old nor the new ones in place";
            EXPECT_TRUE(fs::equivalent(file, folder.path() / otherName(Shape::hardLink)))
                << "killed before call " << stopAt << ": the two names came apart";
            untouched += bytes == oldBytes ? 1 : 0;
            complete += bytes == newBytes ? 1 : 0;
            partly += bytes != oldBytes && bytes != newBytes ? 1 : 0;
        }
        ASSERT_LE(stopAt, kMostCalls) << "the save never got through";
        std::printf("in-place rewrite of %zu bytes over %zu, killed before each of its %d file calls: old file "
                    "untouched %d, partly rewritten %d, complete %d\n",
                    newBytes.size(), oldBytes.size(), stopAt - 1, untouched, partly, complete);
        // Kills fell before, during and after the rewrite, or the sweep showed nothing.
        EXPECT_GT(untouched, 0);
        EXPECT_GT(partly, 0);
        EXPECT_GT(complete, 0);
    }
}

// A rename the file system refuses though the file may be written: the file is a
// mount point (EBUSY) or its name leads to another file system (EXDEV). The plain
// rewrite writes such a file, so the save rewrites it in place.
TEST(RenameRefused, RewritesInPlace) {
    const std::string oldBytes = formatBindings(oldFaultTable());
    for (const int error : {EBUSY, EXDEV}) {
        SCOPED_TRACE(std::strerror(error));
        TempFolder folder;
        const fs::path file = folder.path() / kBindingFileName;
        ASSERT_NO_FATAL_FAILURE(build(Shape::file, folder.path(), oldBytes));
        FaultPlan plan;
        plan.named = "rename";
        plan.error = error;
        const SaveRun run = runSave(file, plan);
        ASSERT_TRUE(run.reported) << run.output;
        EXPECT_EQ(run.faults, 1);
        EXPECT_EQ(run.firstFault, "rename");
        EXPECT_EQ(run.saved, 1) << "errno " << run.saveErrno;
        EXPECT_EQ(readFileBytes(file), formatBindings(newFaultTable()));
        EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{kBindingFileName});
        EXPECT_EQ(attributeOf(file), kAttributeValue);
    }
}

// A file system without extended attributes (FAT, many network shares): every
// attribute call answers "not supported". There is nothing to keep, so that is no
// reason to rewrite in place: the save still renames a new file over the old one, and
// the writer stopped and killed before each of its file calls leaves the old table or
// the new, never part of one.
TEST(NoExtendedAttributes, SaveStillReplacesTheFileWhole) {
    const std::string oldBytes = formatBindings(oldFaultTable());
    const std::string newBytes = formatBindings(newFaultTable());
    int kills = 0;
    int stopAt = 1;
    for (; stopAt <= kMostCalls; ++stopAt) {
        SCOPED_TRACE("stopped before call " + std::to_string(stopAt));
        TempFolder folder;
        const fs::path file = folder.path() / kBindingFileName;
        ASSERT_NO_FATAL_FAILURE(build(Shape::file, folder.path(), oldBytes));
        struct stat before = {};
        ASSERT_EQ(stat(file.c_str(), &before), 0);
        FaultPlan plan;
        plan.named = "flistxattr,fgetxattr,fsetxattr,fremovexattr";
        plan.mode = "persist";
        plan.error = ENOTSUP;
        plan.stopAt = stopAt;
        const SaveRun run = runSave(file, plan);
        const std::string bytes = readFileBytes(file);
        if (run.killed) {
            ++kills;
            EXPECT_TRUE(bytes == oldBytes || bytes == newBytes) << bytes.size() << " bytes, neither table whole";
            continue;
        }
        ASSERT_TRUE(run.reported) << run.output;
        EXPECT_EQ(run.firstFault, "flistxattr");
        EXPECT_EQ(run.firstFaultErrno, ENOTSUP);
        EXPECT_EQ(run.saved, 1) << "errno " << run.saveErrno;
        EXPECT_EQ(bytes, newBytes);
        struct stat after = {};
        ASSERT_EQ(stat(file.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino) << "the old file was rewritten in place";
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{kBindingFileName});
        break;
    }
    ASSERT_LE(stopAt, kMostCalls) << "the save never got through";
    EXPECT_GT(kills, 0);
}

// A fault once or from then on ("persist"), with the errors of a full "disk" or "quota".
class FaultInjection : public testing::TestWithParam<std::tuple<const char*, const char*>> {};

TEST_P(FaultInjection, EveryFileCallOfASaveFailsWithoutHarm) {
    const std::string mode = std::get<0>(GetParam());
    const std::string full = std::get<1>(GetParam());
    const bool once = mode == "once";
    const std::string oldBytes = formatBindings(oldFaultTable());
    const std::string newBytes = formatBindings(newFaultTable());
    ASSERT_GT(newBytes.size(), 3u * kWriteLimit);

    for (const FaultSituation& situation : kFaultSituations) {
        const std::string other = otherName(situation.shape);
        std::vector<std::string> names = {kBindingFileName};
        if (!other.empty()) {
            names.push_back(other);
        }
        std::sort(names.begin(), names.end());
        std::set<std::string> failedCalls;
        int cleanRunAt = 0;
        int rewrittenInPlace = 0; // runs whose temporary found no room
        for (int failAt = 1; failAt <= kMostCalls; ++failAt) {
            SCOPED_TRACE(std::string(situation.name) + ", " + mode + " " + full + " fault at call " +
                         std::to_string(failAt));
            TempFolder folder;
            const fs::path file = folder.path() / kBindingFileName;
            ASSERT_NO_FATAL_FAILURE(build(situation.shape, folder.path(), oldBytes));
            struct stat before = {};
            ASSERT_EQ(stat(file.c_str(), &before), 0);
            FaultPlan plan;
            plan.failAt = failAt;
            plan.mode = mode;
            plan.full = full;
            const SaveRun run = runSave(file, plan);
            ASSERT_TRUE(run.reported) << run.output;
            const std::string bytes = readFileBytes(file);
            const bool holdsNew = bytes == newBytes;
            const bool holdsOld = bytes == oldBytes;
            std::printf("%s, %s %s N=%d: %s failed, save %s (errno %d), file holds the %s table\n", situation.name,
                        mode.c_str(), full.c_str(), failAt, run.firstFault.c_str(), run.saved ? "succeeded" : "failed",
                        run.saveErrno,
                        holdsNew   ? "new"
                        : holdsOld ? "old"
                                   : "torn");

            EXPECT_EQ(folderEntries(folder.path()), names);
            struct stat after = {};
            ASSERT_EQ(stat(file.c_str(), &after), 0);
            EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_EQ(attributeOf(file), kAttributeValue);
            if (!other.empty()) {
                EXPECT_TRUE(fs::equivalent(file, folder.path() / other));
            }
            if (run.faults == 0) {
                cleanRunAt = failAt;
                EXPECT_EQ(run.saved, 1);
                EXPECT_TRUE(holdsNew);
                EXPECT_EQ(run.calls, failAt - 1);
                break;
            }
            failedCalls.insert(run.firstFault);
            EXPECT_GE(run.calls, failAt);
            if (situation.shape == Shape::hardLink) {
                // Every fault fails the save; one before the first byte written leaves
                // the old file whole. Past that, the file is torn, as a plain rewrite's is.
                EXPECT_EQ(run.saved, 0);
                if (!run.wroteBeforeFault) {
                    EXPECT_TRUE(holdsOld);
                }
            } else if (run.renamedBeforeFault) {
                // The folder's flush failed: the new table is already in place, whatever
                // the save reports.
                EXPECT_TRUE(holdsNew);
            } else if (run.firstFaultErrno == ENOSPC || run.firstFaultErrno == EDQUOT ||
                       copiesAttributes(run.firstFault)) {
                // The temporary found no room, or could not take the old file's attributes,
                // so the old file was rewritten in place: past
                // a single fault it holds the new table; under a lasting one the space
                // reservation failed before the first byte of it changed.
                ++rewrittenInPlace;
                EXPECT_EQ(run.saved, once ? 1 : 0);
                EXPECT_TRUE(once ? holdsNew : holdsOld);
            } else {
                EXPECT_EQ(run.saved, 0);
                EXPECT_TRUE(holdsOld);
            }
            if (!run.saved) {
                // A save gone in place after the attributes failed reports the in-place
                // rewrite's own failure: its reservation's.
                EXPECT_EQ(run.saveErrno, !copiesAttributes(run.firstFault) ? run.firstFaultErrno
                                         : full == "quota"                 ? EDQUOT
                                                                           : ENOSPC);
            }
        }
        ASSERT_GT(cleanRunAt, 0) << situation.name << ": no save got through in " << kMostCalls << " runs";
        std::printf("%s, %s %s: a fault at each of calls 1 to %d; the save without one made %d calls; %d runs "
                    "rewrote in place after the temporary found no room\n",
                    situation.name, mode.c_str(), full.c_str(), cleanRunAt - 1, cleanRunAt - 1, rewrittenInPlace);
        if (situation.shape != Shape::hardLink) {
            EXPECT_GT(rewrittenInPlace, 0) << situation.name << ": no fault sent the save in place";
        }

        // Without these the sweep would not have reached every call a save makes.
        std::string failedList;
        for (const std::string& call : failedCalls) {
            failedList += call + " ";
        }
        EXPECT_EQ(failedCalls, situation.calls) << situation.name << ": failed calls: " << failedList;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FaultInjection,
                         testing::Combine(testing::Values("once", "persist"), testing::Values("disk", "quota")),
                         [](const testing::TestParamInfo<FaultInjection::ParamType>& run) {
                             return std::string(std::get<0>(run.param)) + "_" + std::get<1>(run.param);
                         });

} // namespace
