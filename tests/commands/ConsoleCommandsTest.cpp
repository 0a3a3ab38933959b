// The fourteen console commands, typed at the sandbox console; the table is read
// back through gv_list and the binding file on disk.
#include <gtest/gtest.h>

#ifndef _WIN32
#  include <sys/stat.h>
#  include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/FolderEntries.h"
#include "tests/support/SandboxSession.h"
#include "tests/support/Unprivileged.h"

namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

const Lines kNoBindings = {"No bindings."};

class ConsoleCommandsTest : public testing::Test {
protected:
    void SetUp() override { session.load(); }

    Lines list() { return session.run({"gv_list"}); }
    std::string fileBytes() const { return readFileBytes(session.bindingFile()); }

    // Marks the binding file so that any rewrite shows: an old modification time.
    // The time is read back, since Windows keeps it at a coarser resolution.
    fs::file_time_type ageBindingFile() {
        fs::last_write_time(session.bindingFile(), fs::file_time_type::clock::now() - std::chrono::hours(24));
        return fs::last_write_time(session.bindingFile());
    }

    SandboxSession session;
    sandbox::PluginHost& host = session.host;
};

TEST_F(ConsoleCommandsTest, StartsWithNoBindingsWhenThereIsNoFile) {
    EXPECT_FALSE(fs::exists(session.bindingFile()));
    EXPECT_EQ(list(), kNoBindings);
}

TEST_F(ConsoleCommandsTest, BindStoresAndRewritesTheFile) {
    session.run({"gv_bind 3 abc"});
    EXPECT_EQ(list(), Lines{"Slot 3 -> abc"});
    EXPECT_EQ(fileBytes(), "3 abc\r\n");

    session.run({"gv_bind 3 xyz"});
    EXPECT_EQ(list(), Lines{"Slot 3 -> xyz"});
    EXPECT_EQ(fileBytes(), "3 xyz\r\n");
}

// The sandbox's help lists each command as "name - description", as registered.
TEST_F(ConsoleCommandsTest, TheSeventeenCommandsAreRegisteredWithTheirDescriptions) {
    Lines expected = {
        "gv_bind - Bind a BakkesMod preset code to an RL preset slot",
        "gv_unbind - Unbind an RL preset slot",
        "gv_list - List all bindings",
        "gv_apply - Apply BakkesMod preset for a specific slot",
        "gv_bind_current - Bind the Item Mod code worn now to a preset slot (default: the equipped one)",
        "gv_reload - Load preset_bindings.cfg again, keeping the bindings made since",
        "gv_report - Print a report to paste into a bug report",
    };
    for (int n = 1; n <= 10; ++n) {
        expected.push_back("gv_apply_" + std::to_string(n) + " - Apply BakkesMod preset for slot " + std::to_string(n));
    }
    Lines registered;
    for (const std::string& line : session.run({"help"})) {
        // Commands only: a variable's line shows its value ("gv_enabled = 1 - ...").
        if (line.compare(0, 3, "gv_") == 0 && line.find(" = ") == std::string::npos) {
            registered.push_back(line);
        }
    }
    std::sort(expected.begin(), expected.end());
    std::sort(registered.begin(), registered.end());
    EXPECT_EQ(registered, expected);
}

// Slot text is tabled in SlotTextTest; here, that gv_bind reads its slot by that
// rule and binds nothing when there is none.
TEST_F(ConsoleCommandsTest, BindReadsTheSlotAsSlotTextDoes) {
    EXPECT_TRUE(session.run({"gv_bind abc q"}).empty());
    EXPECT_EQ(list(), kNoBindings);
    EXPECT_FALSE(fs::exists(session.bindingFile()));

    EXPECT_TRUE(session.run({"gv_bind 7x q"}).empty());
    EXPECT_EQ(list(), Lines{"Slot 7 -> q"});
    EXPECT_EQ(fileBytes(), "7 q\r\n");
}

TEST_F(ConsoleCommandsTest, BindTakesOneWordAsTheCode) {
    session.run({"gv_bind 5 a b", "gv_bind 6 \"a b\""});
    EXPECT_EQ(list(), (Lines{"Slot 5 -> a", "Slot 6 -> a b"}));
    EXPECT_EQ(fileBytes(), "5 a\r\n6 a b\r\n");
}

TEST_F(ConsoleCommandsTest, TooFewArgumentsDoNothing) {
    const Lines output = session.run({"gv_bind", "gv_bind 3", "gv_unbind", "gv_apply"});
    EXPECT_TRUE(output.empty());
    EXPECT_EQ(list(), kNoBindings);
    EXPECT_FALSE(fs::exists(session.bindingFile()));
    EXPECT_TRUE(host.gameCommands().empty());
}

TEST_F(ConsoleCommandsTest, UnbindRewritesOnlyWhenABindingGoes) {
    session.run({"gv_bind 3 abc", "gv_bind 4 def"});
    const std::string before = fileBytes();
    const fs::file_time_type aged = ageBindingFile();

    for (const char* line : {"gv_unbind 7", "gv_unbind x", "gv_unbind"}) {
        EXPECT_TRUE(session.run({line}).empty()) << line;
        EXPECT_EQ(fileBytes(), before) << line;
        EXPECT_EQ(fs::last_write_time(session.bindingFile()), aged) << line << ": the file was rewritten";
    }

    session.run({"gv_unbind 3"});
    EXPECT_EQ(list(), Lines{"Slot 4 -> def"});
    EXPECT_EQ(fileBytes(), "4 def\r\n");
    EXPECT_NE(fs::last_write_time(session.bindingFile()), aged);
}

TEST_F(ConsoleCommandsTest, ListWalksSlotsInSignedOrderAndIgnoresExtraWords) {
    session.run({"gv_bind 10 b", "gv_bind 2 a", "gv_bind -2 n"});
    const Lines expected = {"Slot -2 -> n", "Slot 2 -> a", "Slot 10 -> b"};
    EXPECT_EQ(list(), expected);
    EXPECT_EQ(session.run({"gv_list extra words 1"}), expected);
}

TEST_F(ConsoleCommandsTest, ApplyActsWhileSwitchedOffAndLeavesTheEquippedSlot) {
    session.run({"gv_bind 2 abc", "gv_enabled 0"});
    host.clearGameCommands();
    session.run({"gv_apply 2"});
    EXPECT_EQ(host.gameCommands(), (Lines{"cl_itemmod_code abc", "cl_itemmod_enabled 1"}));
    EXPECT_EQ(session.plugin().equippedSlot, std::nullopt);

    host.clearGameCommands();
    EXPECT_TRUE(session.run({"gv_apply 5", "gv_apply x"}).empty());
    EXPECT_TRUE(host.gameCommands().empty());
}

TEST_F(ConsoleCommandsTest, NumberedApplyCommandsUseTheirOwnSlot) {
    session.run({"gv_bind 0 zero", "gv_bind 1 one", "gv_bind 5 five", "gv_bind 10 ten", "gv_enabled 0"});
    struct Case {
        std::string line;
        Lines sent;
    };
    const Case cases[] = {
        {"gv_apply_1", {"cl_itemmod_code one", "cl_itemmod_enabled 1"}},
        {"gv_apply_1 5", {"cl_itemmod_code one", "cl_itemmod_enabled 1"}},
        {"gv_apply_10", {"cl_itemmod_code ten", "cl_itemmod_enabled 1"}},
        {"gv_apply_2", {}},
        {"gv_apply 0", {"cl_itemmod_code zero", "cl_itemmod_enabled 1"}},
    };
    for (const Case& c : cases) {
        host.clearGameCommands();
        session.run({c.line});
        EXPECT_EQ(host.gameCommands(), c.sent) << c.line;
    }
    EXPECT_EQ(session.plugin().equippedSlot, std::nullopt);
    // There is no numbered command for 0 or 11.
    for (const char* missing : {"gv_apply_0", "gv_apply_11"}) {
        host.clearGameCommands();
        const Lines output = session.run({missing});
        EXPECT_TRUE(host.gameCommands().empty()) << missing;
        ASSERT_EQ(output.size(), 1u) << missing;
        EXPECT_NE(output[0].find("Unknown command"), std::string::npos) << output[0];
    }
}

// Which codes cannot be stored is tabled in CodeSafetyTest; here, that gv_bind
// asks that rule, logs its reason and leaves table and file alone. A typed line
// cannot carry every such byte, but a line run through executeCommand with a
// quoted word can: the NUL shows such a byte reaches the rule, the empty word that
// an empty code is refused with a reason rather than taken for a missing one.
TEST_F(ConsoleCommandsTest, BindRefusesCodesTheFileCannotGiveBack) {
    session.run({"gv_bind 2 keep"});
    const std::string before = fileBytes();
    const fs::file_time_type aged = ageBindingFile();
    struct Case {
        std::string line;
        std::string logged;
    };
    const Case cases[] = {
        {"gv_bind 2 \"a\r\n5 forged\"", "Binding not stored: it contains a line break"},
        {std::string("gv_bind 3 \"a\0b\"", 15), "Binding not stored: it contains a NUL byte"},
        {"gv_bind 2 \"\"", "Binding not stored: it is empty"},
    };
    for (const Case& c : cases) {
        host.clearConsoleOutput();
        session.plugin().consoleHandle->executeCommand(c.line, true);
        EXPECT_EQ(host.consoleOutput(), Lines{c.logged});
        EXPECT_EQ(list(), Lines{"Slot 2 -> keep"});
        EXPECT_EQ(fileBytes(), before);
        EXPECT_EQ(fs::last_write_time(session.bindingFile()), aged);
    }
}

// Which codes the console would hold back is tabled, byte by byte, in
// CodeSafetyTest; here, that gv_bind asks the same rule as the send: it stores the
// code, says once that it will never be applied, and the equip holds it back for
// the same reason. A control byte reaches the console only inside quotes.
TEST_F(ConsoleCommandsTest, BindNamesACodeThatWillNeverBeApplied) {
    struct Case {
        std::string line;
        std::string code;
        std::string reason;
    };
    const Case cases[] = {
        {"gv_bind 2 \"a;b\"", "a;b", "it contains ';'"},
        {"gv_bind 2 \"a\x1B[2Jb\"", "a\x1B[2Jb", "it contains a control character"},
        {"gv_bind 2 \"\ta\"", "\ta", "it contains a control character"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(session.run({c.line}), Lines{"Binding stored, but it will not be applied: " + c.reason}) << c.line;
        EXPECT_EQ(list(), Lines{"Slot 2 -> " + c.code}) << c.line;
        EXPECT_EQ(fileBytes(), "2 " + c.code + "\r\n") << c.line;
        host.clearGameCommands();
        EXPECT_EQ(session.run({"garage_equip 2"}), Lines{"Item-mod code not applied: " + c.reason}) << c.line;
        EXPECT_TRUE(host.gameCommands().empty()) << c.line;
    }
    EXPECT_EQ(session.run({"gv_bind 2 fine"}), Lines{}) << "a code that is sent is bound without a word";
}

// Editors on Windows often start a file with a byte-order mark: the first binding
// loads like any other, and the next save writes the file without the mark.
TEST(ConsoleCommandsFile, ByteOrderMarkCostsNoBinding) {
    SandboxSession session;
    writeFileBytes(session.bindingFile(), "\xEF\xBB\xBF"
                                          "1 a\r\n2 b\r\n");
    session.load();
    EXPECT_EQ(session.run({"gv_list"}), (Lines{"Slot 1 -> a", "Slot 2 -> b"}));
    session.run({"gv_bind 3 c"});
    EXPECT_EQ(readFileBytes(session.bindingFile()), "1 a\r\n2 b\r\n3 c\r\n");
}

// A binding file that exists but cannot be read may still hold every binding the
// player has: nothing is written over it until the plug-in is loaded again, and the
// console says so at load and at every save, the one at unload included. Here the
// file's name is taken by a folder, which even root cannot read as a file.
TEST(ConsoleCommandsFile, UnreadableFileIsNeverSavedOver) {
    SandboxSession session;
    fs::create_directory(session.bindingFile());
    writeFileBytes(session.bindingFile() / "inside", "kept");
    ASSERT_TRUE(session.host.loadPlugin(GORVANE_PLUGIN_PATH));
    EXPECT_EQ(session.host.consoleOutput(), (Lines{"Bindings not loaded: preset_bindings.cfg could not be read",
                                                   "Hooking preset change event...", "Gorvane loaded!"}));

    const std::string notSaved = "Bindings not saved: preset_bindings.cfg could not be read when Gorvane loaded";
    EXPECT_EQ(session.run({"gv_bind 1 x", "gv_unbind 1", "gv_unbind 1", "gv_bind 2 y"}),
              (Lines{notSaved, notSaved, notSaved}));
    EXPECT_EQ(session.run({"gv_list"}),
              (Lines{"Bindings not loaded: preset_bindings.cfg could not be read", "Slot 2 -> y"}))
        << "the table itself still changes";
    session.host.clearConsoleOutput();
    session.host.unloadPlugin();
    EXPECT_EQ(session.host.consoleOutput(), Lines{notSaved});
    EXPECT_TRUE(fs::is_directory(session.bindingFile()));
    EXPECT_EQ(readFileBytes(session.bindingFile() / "inside"), "kept");

    // Loaded again with the name free, the plug-in starts afresh and saves as usual.
    fs::remove_all(session.bindingFile());
    session.load();
    EXPECT_EQ(session.run({"gv_bind 3 z"}), Lines{});
    EXPECT_EQ(readFileBytes(session.bindingFile()), "3 z\r\n");
}

#ifndef _WIN32
// The same for a file its owner may write but not read, as an ordinary user meets
// it: a save that replaced the file would have emptied it for good.
TEST(ConsoleCommandsFile, FileThatCannotBeReadKeepsItsBindings) {
    SandboxSession session;
    const std::string bytes = "1 mine\r\n2 also mine\r\n";
    writeFileBytes(session.bindingFile(), bytes);
    ASSERT_EQ(chown(session.folder.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(session.bindingFile().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(session.bindingFile().c_str(), 0200), 0);
    // The build tree may lie in a folder nobody cannot enter (a clone in a private
    // folder), so the child loads a copy from the folder it owns.
    const fs::path library = session.folder.path() / fs::path(GORVANE_PLUGIN_PATH).filename();
    fs::copy_file(GORVANE_PLUGIN_PATH, library);

    // A host of the child's own, on the child's one thread: the session's game
    // thread stayed in the parent, and a forked child starts no threads.
    const ChildOutcome child = runAsNobody([&] {
        sandbox::PluginHost host(session.folder.path(), sandbox::Threading::CallerThread);
        if (!host.loadPlugin(library)) {
            return false;
        }
        const Lines output = host.consoleOutput();
        const bool warnedAtLoad =
            !output.empty() && output.front() == "Bindings not loaded: preset_bindings.cfg could not be read";
        host.clearConsoleOutput();
        host.execute("gv_bind 3 new");
        host.unloadPlugin();
        const Lines expectedSaves(2, "Bindings not saved: preset_bindings.cfg could not be read when Gorvane loaded");
        return warnedAtLoad && host.consoleOutput() == expectedSaves;
    });
    ASSERT_TRUE(child.dropped) << "cannot run as the user nobody, so permissions cannot be shown";
    EXPECT_TRUE(child.passed) << "the warnings at load and at each save";
    EXPECT_EQ(readFileBytes(session.bindingFile()), bytes);
    EXPECT_EQ(fs::status(session.bindingFile()).permissions(), fs::perms::owner_write);
}
#endif

// A hand-edited file: the lines a load leaves out (junk, a line without a code, a
// slot past the 32-bit range, a NUL before the slot, a typo'd line its slot's later
// line replaces) are copied beside the file before anything is saved, and the
// console says how many and where; the next save writes the good lines. A later load
// that leaves lines out copies them under a new name, and a clean file copies nothing.
TEST(ConsoleCommandsFile, LinesALoadLeavesOutAreKeptBesideTheFile) {
    using namespace std::string_literals;
    SandboxSession session;
    const std::string unread = "junk \x01\xFF\r\n5\r\n3 tihrd\r\n2147483648 x\r\n\0"
                               "4 nul\r\n"s;
    writeFileBytes(session.bindingFile(), "1 first\r\njunk \x01\xFF\r\n5\r\n3 tihrd\r\n\r\n2147483648 x\r\n\0"
                                          "4 nul\r\n3 third\r\n9 ninth"s);
    const fs::path copy = session.folder.path() / "preset_bindings.unread.txt";
    ASSERT_TRUE(session.host.loadPlugin(GORVANE_PLUGIN_PATH));
    EXPECT_EQ(session.host.consoleOutput(),
              (Lines{"5 lines of preset_bindings.cfg were not loaded; they are kept in " + copy.u8string(),
                     "Hooking preset change event...", "Gorvane loaded!"}));
    EXPECT_EQ(readFileBytes(copy), unread);
    EXPECT_EQ(session.run({"gv_list"}), (Lines{"Slot 1 -> first", "Slot 3 -> third", "Slot 9 -> ninth"}));
    session.host.unloadPlugin();
    const std::string good = "1 first\r\n3 third\r\n9 ninth\r\n";
    EXPECT_EQ(readFileBytes(session.bindingFile()), good);

    writeFileBytes(session.bindingFile(), good + "one more typo\r\n");
    session.host.clearConsoleOutput();
    ASSERT_TRUE(session.host.loadPlugin(GORVANE_PLUGIN_PATH));
    const fs::path secondCopy = session.folder.path() / "preset_bindings.unread.2.txt";
    ASSERT_FALSE(session.host.consoleOutput().empty());
    EXPECT_EQ(session.host.consoleOutput().front(),
              "1 line of preset_bindings.cfg was not loaded; it is kept in " + secondCopy.u8string());
    EXPECT_EQ(readFileBytes(secondCopy), "one more typo\r\n");
    EXPECT_EQ(readFileBytes(copy), unread) << "the first copy stays as it was";
    session.host.unloadPlugin();

    session.host.clearConsoleOutput();
    ASSERT_TRUE(session.host.loadPlugin(GORVANE_PLUGIN_PATH));
    EXPECT_EQ(session.host.consoleOutput(), (Lines{"Hooking preset change event...", "Gorvane loaded!"}));
    EXPECT_EQ(folderEntries(session.folder.path()),
              (std::vector<std::string>{"preset_bindings.cfg", "preset_bindings.unread.2.txt",
                                        "preset_bindings.unread.txt"}));
}

#ifndef _WIN32
// A folder that takes no new file, as an ordinary user meets it, with the binding
// file writable: the lines the load left out cannot be copied beside it, so every
// save writes them back at the top of the file, where loads skip them, and says
// where they are and the way out. No save is refused, as the plain rewrite would
// not be; the first save after the folder takes the copy makes it, says where,
// and saves the file without them.
TEST(ConsoleCommandsFile, LinesThatCannotBeCopiedStayInTheFileAndSavesGoOn) {
    SandboxSession session;
    const fs::path folder = session.folder.path();
    const std::string bytes = "1 mine\r\nnot a binding\r\n";
    writeFileBytes(session.bindingFile(), bytes);
    const fs::path library = folder / fs::path(GORVANE_PLUGIN_PATH).filename();
    fs::copy_file(GORVANE_PLUGIN_PATH, library);
    const UnprivilegedUser user = unprivilegedUser();
    ASSERT_EQ(chown(folder.c_str(), user.uid, user.gid), 0);
    ASSERT_EQ(chown(session.bindingFile().c_str(), user.uid, user.gid), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const std::string copy = (folder / "preset_bindings.unread.txt").u8string();
    const std::string held =
        "1 line of preset_bindings.cfg was not loaded and could not be copied to " + copy +
        " (Permission denied): it stays at the top of preset_bindings.cfg, where loads skip it. To get them out, let "
        "Gorvane create files in " +
        folder.u8string() +
        " or move old preset_bindings.unread files out of it, then type gv_reload; each save "
        "tries again";

    const ChildOutcome child = runAsNobody([&] {
        Lines atLoad;
        Lines atBind;
        Lines afterFolderWritable;
        std::string fileWhileHeld;
        sandbox::PluginHost host(folder, sandbox::Threading::CallerThread);
        if (!host.loadPlugin(library)) {
            return false;
        }
        atLoad = host.consoleOutput();
        host.clearConsoleOutput();
        host.execute("gv_bind 3 new");
        atBind = host.consoleOutput();
        fileWhileHeld = readFileBytes(folder / "preset_bindings.cfg");
        host.clearConsoleOutput();
        if (chmod(folder.c_str(), 0755) != 0) {
            return false;
        }
        host.execute("gv_bind 4 more");
        afterFolderWritable = host.consoleOutput();
        const bool passed =
            atLoad == Lines{held, "Hooking preset change event...", "Gorvane loaded!"} && atBind == Lines{held} &&
            fileWhileHeld == "not a binding\r\n1 mine\r\n3 new\r\n" &&
            afterFolderWritable == Lines{"1 line of preset_bindings.cfg was not loaded; it is kept in " + copy} &&
            readFileBytes(folder / "preset_bindings.cfg") == "1 mine\r\n3 new\r\n4 more\r\n" &&
            readFileBytes(copy) == "not a binding\r\n";
        if (!passed) {
            // The child's findings, for the failure message.
            for (const Lines* lines : {&atLoad, &atBind, &afterFolderWritable}) {
                for (const std::string& line : *lines) {
                    std::fprintf(stderr, "child console: %s\n", line.c_str());
                }
            }
        }
        host.unloadPlugin();
        return passed;
    });
    ASSERT_TRUE(child.dropped) << "cannot run as the user nobody, so permissions cannot be shown";
    EXPECT_TRUE(child.passed) << "written back at the bind, kept beside the file once the folder takes the copy";
    EXPECT_EQ(readFileBytes(folder / "preset_bindings.unread.txt"), "not a binding\r\n");
    EXPECT_EQ(readFileBytes(session.bindingFile()), "1 mine\r\n3 new\r\n4 more\r\n");
}
#endif

// Its own host: a second host in the process would share the fixture's plug-in,
// since a process holds one copy of a library.
TEST(ConsoleCommandsStartUp, StartUpLogsItsTwoLines) {
    SandboxSession fresh;
    ASSERT_TRUE(fresh.host.loadPlugin(GORVANE_PLUGIN_PATH));
    const Lines& output = fresh.host.consoleOutput();
    const Lines expected = {"Hooking preset change event...", "Gorvane loaded!"};
    ASSERT_GE(output.size(), 2u);
    EXPECT_EQ(Lines(output.end() - 2, output.end()), expected);
}

TEST_F(ConsoleCommandsTest, BindingsSurviveUnloadAndLoad) {
    session.run({"gv_bind -1 \"x y\"", "gv_bind 2 abc"});
    host.unloadPlugin();
    EXPECT_EQ(fileBytes(), "-1 x y\r\n2 abc\r\n");
    session.load();
    EXPECT_EQ(list(), (Lines{"Slot -1 -> x y", "Slot 2 -> abc"}));
}

TEST(ConsoleCommandsUnload, UnloadWritesTheFileEvenWhenNothingChanged) {
    SandboxSession session;
    session.load();
    session.host.unloadPlugin();
    ASSERT_TRUE(fs::exists(session.bindingFile()));
    EXPECT_EQ(fs::file_size(session.bindingFile()), 0u);
}

} // namespace
