// What the console says when the binding file lets the player down: a save that
// failed, named once with the system's reason; a file that could not be read, and
// gv_reload, which loads it again. Typed at the sandbox console, the file on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/SandboxSession.h"
#include "tests/support/Unprivileged.h"

#ifdef _WIN32
#  include <windows.h>

#  include <system_error>
#else
#  include <sys/stat.h>
#  include <unistd.h>

#  include <cerrno>
#  include <cstdio>
#  include <cstring>

#  include "tests/support/SmallDisk.h"
#endif

namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

const std::string kNotLoaded = "Bindings not loaded: preset_bindings.cfg could not be read";
const std::string kNotSaved = "Bindings not saved: preset_bindings.cfg could not be read when Gorvane loaded";

// While the file cannot be read, gv_reload and gv_list say so, and nothing is
// written over it. Once it can, gv_reload loads it: the bindings made meanwhile
// are the player's changes since the last save, so they are kept and win over the
// file's for their slot, each named in one line; the file's line they override is
// kept beside it, and the file is written at once, so it holds them too. Here the
// file's name is taken by a folder, which even root cannot read as a file.
TEST(FileFeedback, ReloadLoadsTheFileOnceItCanBeReadKeepingWhatWasMadeMeanwhile) {
    SandboxSession session;
    fs::create_directory(session.bindingFile());
    writeFileBytes(session.bindingFile() / "inside", "kept");
    session.load();

    EXPECT_EQ(session.run({"gv_bind 5 made", "gv_bind 7 also"}), (Lines{kNotSaved, kNotSaved}));
    EXPECT_EQ(session.run({"gv_reload"}), Lines{kNotLoaded}) << "a load through the same rules";
    EXPECT_EQ(session.run({"gv_list"}), (Lines{kNotLoaded, "Slot 5 -> made", "Slot 7 -> also"}))
        << "the not-loaded line comes first, the table is left as it was";
    EXPECT_EQ(session.run({"gv_list extra"}), (Lines{kNotLoaded, "Slot 5 -> made", "Slot 7 -> also"}));
    EXPECT_TRUE(fs::is_directory(session.bindingFile())) << "the reload saved nothing";
    EXPECT_EQ(readFileBytes(session.bindingFile() / "inside"), "kept");

    fs::remove_all(session.bindingFile());
    ASSERT_TRUE(writeFileBytes(session.bindingFile(), "1 a\r\n5 old\r\n"));
    const fs::path copy = session.folder.path() / "preset_bindings.unread.txt";
    EXPECT_EQ(session.run({"gv_reload"}),
              (Lines{"Kept the binding of slot 5 (Preset 6) made in Gorvane: made (the file has old)",
                     "Kept the binding of slot 7 (Preset 8) made in Gorvane: also (the file has none)",
                     "1 line of preset_bindings.cfg was not loaded; it is kept in " + copy.u8string()}));
    EXPECT_EQ(readFileBytes(copy), "5 old\r\n") << "the file's line the kept binding overrode";
    EXPECT_EQ(session.run({"gv_list"}), (Lines{"Slot 1 -> a", "Slot 5 -> made", "Slot 7 -> also"}));
    EXPECT_EQ(readFileBytes(session.bindingFile()), "1 a\r\n5 made\r\n7 also\r\n")
        << "the bindings made while it was unread are in the file";

    EXPECT_EQ(session.run({"gv_bind 2 b"}), Lines{}) << "the next save works";
    EXPECT_EQ(readFileBytes(session.bindingFile()), "1 a\r\n2 b\r\n5 made\r\n7 also\r\n");
}

// A reload of a file that was read and saved all along changes nothing and writes
// nothing; bindings added to the file by hand come in.
TEST(FileFeedback, ReloadOfAFileInStepAddsWhatWasAddedByHand) {
    SandboxSession session;
    session.load();
    session.run({"gv_bind 1 a"});
    ASSERT_TRUE(writeFileBytes(session.bindingFile(), "1 a\r\n3 by hand\r\n"));
    const fs::file_time_type aged = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(session.bindingFile(), aged);
    const fs::file_time_type before = fs::last_write_time(session.bindingFile()); // as the file system keeps it

    EXPECT_EQ(session.run({"gv_reload", "gv_list"}), (Lines{"Slot 1 -> a", "Slot 3 -> by hand"}));
    EXPECT_EQ(readFileBytes(session.bindingFile()), "1 a\r\n3 by hand\r\n");
    EXPECT_EQ(fs::last_write_time(session.bindingFile()), before) << "nothing to write, nothing written";
}

#ifdef _WIN32

// A read-only file, which Windows refuses to every user: the failed save is said
// once, with the file and the system's words for the refusal; the table keeps the
// change, and once the file may be written the next save works and says nothing.
TEST(FileFeedback, FailedSaveOfAReadOnlyFileIsSaid) {
    SandboxSession session;
    ASSERT_TRUE(writeFileBytes(session.bindingFile(), "1 old\r\n"));
    fs::permissions(session.bindingFile(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    session.load();
    const std::string failed = "Bindings not saved: could not write " + session.bindingFile().u8string() + " (" +
                               std::system_category().message(ERROR_ACCESS_DENIED) + ")";
    EXPECT_EQ(session.run({"gv_bind 1 kept"}), Lines{failed});
    EXPECT_EQ(session.run({"gv_list"}), Lines{"Slot 1 -> kept"});
    EXPECT_EQ(readFileBytes(session.bindingFile()), "1 old\r\n");

    fs::permissions(session.bindingFile(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(session.run({"gv_bind 2 after"}), Lines{});
    EXPECT_EQ(readFileBytes(session.bindingFile()), "1 kept\r\n2 after\r\n");
}

#else

// Prints why a child's check failed: the child's own expectations are not
// GoogleTest's, so its output is the only trace of a difference.
bool same(const Lines& got, const Lines& expected, const char* what) {
    if (got == expected) {
        return true;
    }
    std::fprintf(stderr, "%s: got %zu lines:\n", what, got.size());
    for (const std::string& line : got) {
        std::fprintf(stderr, "  [%s]\n", line.c_str());
    }
    std::fprintf(stderr, "expected:\n");
    for (const std::string& line : expected) {
        std::fprintf(stderr, "  [%s]\n", line.c_str());
    }
    return false;
}

bool sameBytes(const std::string& got, const std::string& expected, const char* what) {
    return same(Lines{got}, Lines{expected}, what);
}

// As an ordinary user, the same for a file its owner may write but not read: it
// stays unread through gv_reload and is never written; made readable, gv_reload
// loads it and the next save works.
TEST(FileFeedback, ReloadAsAnOrdinaryUser) {
    const LibraryForNobody library(GORVANE_PLUGIN_PATH);
    TempFolder data;
    const fs::path file = data.path() / "preset_bindings.cfg";
    const std::string bytes = "1 mine\r\n";
    ASSERT_TRUE(writeFileBytes(file, bytes));
    ASSERT_EQ(chown(data.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(file.c_str(), 0200), 0);

    const ChildOutcome child = runAsNobody([&] {
        // A host of the child's own, on its one thread: a forked child starts none.
        sandbox::PluginHost host(data.path(), sandbox::Threading::CallerThread);
        if (!host.loadPlugin(library.path)) {
            return false;
        }
        const auto run = [&](const char* line) {
            host.clearConsoleOutput();
            host.execute(line);
            return host.consoleOutput();
        };
        bool passed = same(run("gv_bind 3 new"), {kNotSaved}, "bind while unread");
        passed = same(run("gv_reload"), {kNotLoaded}, "reload while unread") && passed;
        passed = same(run("gv_list"), {kNotLoaded, "Slot 3 -> new"}, "list while unread") && passed;
        if (chmod(file.c_str(), 0600) != 0) {
            return false;
        }
        passed = sameBytes(readFileBytes(file), bytes, "the file while unread") && passed;
        passed =
            same(run("gv_reload"), {"Kept the binding of slot 3 (Preset 4) made in Gorvane: new (the file has none)"},
                 "reload once readable") &&
            passed;
        passed = same(run("gv_list"), {"Slot 1 -> mine", "Slot 3 -> new"}, "list once readable") && passed;
        passed = same(run("gv_bind 4 next"), {}, "the next save") && passed;
        return sameBytes(readFileBytes(file), "1 mine\r\n3 new\r\n4 next\r\n", "the file once readable") && passed;
    });
    ASSERT_TRUE(child.dropped) << "cannot run as the user nobody, so permissions cannot be shown";
    EXPECT_TRUE(child.passed) << "see the child's lines above";
}

// A save that fails, as an ordinary user: one console line naming the file and
// the system's reason for each failed save; the table keeps the player's change;
// once the situation is mended, the next save works and says nothing.
struct FailedSave {
    const char* name;
    Disk disk;
    // Made as root in the data folder, which the user nobody owns.
    std::function<testing::AssertionResult(const fs::path& data)> make;
    const char* reason; // the system's words for the save's error
    // What the player types to be refused, and what mends it (as nobody) before the
    // lines that then save.
    Lines failing;
    std::function<bool(const fs::path& data)> mend;
    Lines saving;
    Lines listed;         // the table after the failed lines, and kept after mending
    std::string mendedAt; // relative to the data folder
    std::string mended;   // the file's bytes once saved
};

testing::AssertionResult made(bool done, const char* what) {
    return done ? testing::AssertionSuccess() : testing::AssertionFailure() << what << ": " << std::strerror(errno);
}

const std::string kLongCode(5000, 'L'); // more than the full disk's old file can hold

const FailedSave kFailedSaves[] = {
    {"DanglingLinkIntoAMissingFolder",
     Disk::ordinary,
     [](const fs::path& data) {
         return made(symlink("missing/preset_bindings.cfg", (data / "preset_bindings.cfg").c_str()) == 0, "symlink");
     },
     "No such file or directory",
     {"gv_bind 1 kept"},
     [](const fs::path& data) { return mkdir((data / "missing").c_str(), 0755) == 0; },
     {"gv_bind 2 after"},
     {"Slot 1 -> kept"},
     "missing/preset_bindings.cfg",
     "1 kept\r\n2 after\r\n"},
    {"ReadOnlyFileInAFolderThatTakesNoNewFile",
     Disk::ordinary,
     [](const fs::path& data) {
         const fs::path file = data / "preset_bindings.cfg";
         return made(writeFileBytes(file, "1 old\r\n") && chown(file.c_str(), kNobody, kNobody) == 0 &&
                         chmod(file.c_str(), 0444) == 0 && chmod(data.c_str(), 0555) == 0,
                     "read-only file");
     },
     "Permission denied",
     {"gv_bind 1 kept"},
     [](const fs::path& data) { return chmod((data / "preset_bindings.cfg").c_str(), 0644) == 0; },
     {"gv_bind 2 after"},
     {"Slot 1 -> kept"},
     "preset_bindings.cfg",
     "1 kept\r\n2 after\r\n"},
    {"FullDisk",
     Disk::noFreeBlocks,
     [](const fs::path& data) {
         const fs::path file = data / "preset_bindings.cfg";
         return made(writeFileBytes(file, "1 old\r\n") && chown(file.c_str(), kNobody, kNobody) == 0, "old file");
     },
     "No space left on device",
     {"gv_bind 1 " + kLongCode},
     // What the old file's blocks hold can still be saved.
     [](const fs::path&) { return true; },
     {"gv_bind 1 kept", "gv_bind 2 after"},
     {"Slot 1 -> " + kLongCode},
     "preset_bindings.cfg",
     "1 kept\r\n2 after\r\n"},
    {"FolderWithoutRights",
     Disk::ordinary,
     [](const fs::path& data) { return made(chmod(data.c_str(), 0555) == 0, "chmod"); },
     "Permission denied",
     {"gv_bind 1 kept"},
     [](const fs::path& data) { return chmod(data.c_str(), 0755) == 0; },
     {"gv_bind 2 after"},
     {"Slot 1 -> kept"},
     "preset_bindings.cfg",
     "1 kept\r\n2 after\r\n"},
};

void PrintTo(const FailedSave& situation, std::ostream* out) {
    *out << situation.name;
}

class FailedSaveSaid : public testing::TestWithParam<FailedSave> {};

TEST_P(FailedSaveSaid, OnceWithTheSystemsReasonAndTheTableKept) {
    const FailedSave& situation = GetParam();
    const LibraryForNobody library(GORVANE_PLUGIN_PATH);
    TempFolder data;
    ASSERT_EQ(chown(data.path().c_str(), kNobody, kNobody), 0);
    SmallDisk disk;
    if (situation.disk != Disk::ordinary) {
        ASSERT_TRUE(disk.mount(data.path(), situation.disk));
    }
    ASSERT_TRUE(situation.make(data.path()));
    if (situation.disk != Disk::ordinary) {
        ASSERT_TRUE(disk.fill(situation.disk));
    }
    const std::string failed = "Bindings not saved: could not write " +
                               (data.path() / "preset_bindings.cfg").u8string() + " (" + situation.reason + ")";

    const ChildOutcome child = runAsNobody([&] {
        sandbox::PluginHost host(data.path(), sandbox::Threading::CallerThread);
        if (!host.loadPlugin(library.path)) {
            return false;
        }
        const auto run = [&](const Lines& lines) {
            host.clearConsoleOutput();
            for (const std::string& line : lines) {
                host.execute(line);
            }
            return host.consoleOutput();
        };
        bool passed = same(run(situation.failing), Lines(situation.failing.size(), failed), "the failed saves");
        passed = same(run({"gv_list"}), situation.listed, "the table after the failure") && passed;
        passed = same(run({"gv_unbind 99"}), {}, "a command that saves nothing says nothing") && passed;
        if (!situation.mend(data.path())) {
            std::perror("mending");
            return false;
        }
        passed = same(run(situation.saving), {}, "the saves once mended") && passed;
        return sameBytes(readFileBytes(data.path() / situation.mendedAt), situation.mended, "the file once mended") &&
               passed;
    });
    ASSERT_TRUE(child.dropped) << "cannot run as the user nobody, so permissions cannot be shown";
    EXPECT_TRUE(child.passed) << "see the child's lines above";
}

INSTANTIATE_TEST_SUITE_P(Situations, FailedSaveSaid, testing::ValuesIn(kFailedSaves),
                         [](const testing::TestParamInfo<FailedSave>& situation) { return situation.param.name; });

#endif

} // namespace
