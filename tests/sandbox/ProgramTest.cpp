// gorvane-sandbox as a user runs it: options, -c lines and scripts in order,
// standard input, default folders, and the exit codes of unusable input and of a
// plug-in that calls a game function off the game thread.
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ProgramLauncher.h"
#include "tests/support/TempFolder.h"

namespace {

using Lines = std::vector<std::string>;

// A std::string so that it can stand directly in the argument lists.
const std::string kRecorder = FIXTURE_RECORDER_PATH;
// The console lines appear on the program's standard output, so a run with the recorder starts
// with these and ends with kRecorderUnloaded.
const Lines kRecorderLoaded = {"onLoad", "Cannot register command cl_itemmod_code: the name is taken"};
const Lines kRecorderUnloaded = {"onUnload", "destroyed"};

struct ProgramRun {
    int exitCode;
    Lines out;
    // Kept as raw text so that a failed check can print it whole; the tests that compare it split
    // it themselves.
    std::string errors;
};

// Carriage returns are dropped wherever they stand, so Windows line endings compare equal. A line
// counts once its newline is read: "a\r\n\nb" gives "a" and an empty line, and the unfinished "b"
// is not returned.
Lines splitLines(const std::string& text) {
    Lines lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    return lines;
}

// Runs the program with its three standard streams tied to files in the folder, then reads the
// results back. A second run in the same folder uses the same file names, so results are returned
// by value and not as paths.
ProgramRun runProgram(const TempFolder& folder, const Lines& arguments, const std::string& input = "") {
    ProgramLaunch launch;
    launch.program = SANDBOX_PROGRAM_PATH;
    launch.arguments = arguments;
    launch.input = folder.path() / "stdin.txt";
    launch.output = folder.path() / "stdout.txt";
    launch.errors = folder.path() / "stderr.txt";
    // Written even when empty: the launcher refuses to start a program whose input file is
    // missing. An empty file also means the program meets the end of its input at once instead of
    // waiting on a terminal.
    writeFileBytes(launch.input, input);
    const ProgramExit exit = launchProgram(launch);
    // EXPECT, because GoogleTest's ASSERT macros only work in functions returning void. The test
    // therefore goes on after a failed start, with -1 as the exit code.
    EXPECT_TRUE(exit.started) << "the program was never started: " << exit.notStarted;
    return ProgramRun{exit.exitCode, splitLines(readFileBytes(launch.output)), readFileBytes(launch.errors)};
}

// Joins the parts in order, which lets a test write its expected output as load lines, its own
// lines and unload lines.
Lines concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST(Program, RunsLinesAndScriptsInOrderThenExits) {
    TempFolder folder;
    const std::filesystem::path script = folder.path() / "script.txt";
    // Mixes both line endings, a quoted argument with a space, two commands on one line, an empty
    // line that prints nothing, and a last line without a newline that must still run.
    writeFileBytes(script, "rec b1\r\nrec \"b 2\"; rec b3\n\nrec b4");
    // The script stands between two -c lines, so running one kind of option before the other would
    // change the order of the output.
    const ProgramRun run = runProgram(folder, {"--data", (folder.path() / "data").string(), "--plugin", kRecorder, "-c",
                                               "rec a", "--script", script.string(), "-c", "rec c"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.out, concat({kRecorderLoaded,
                               {"[rec] [a]", "[rec] [b1]", "[rec] [b 2]", "[rec] [b3]", "[rec] [b4]", "[rec] [c]"},
                               kRecorderUnloaded}));
}

TEST(Program, EchoPrintsEachScriptedLineBeforeItsOutput) {
    TempFolder folder;
    const std::filesystem::path script = folder.path() / "script.txt";
    writeFileBytes(script, "rec b1; rec b2\n");
    const ProgramRun run = runProgram(folder, {"--data", (folder.path() / "data").string(), "--plugin", kRecorder,
                                               "--echo", "-c", "rec a", "--script", script.string()});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // The echo shows a line as written, once, before any of its commands run: "rec b1; rec b2"
    // gives one echoed line and then two results.
    EXPECT_EQ(run.out, concat({kRecorderLoaded,
                               {"> rec a", "[rec] [a]", "> rec b1; rec b2", "[rec] [b1]", "[rec] [b2]"},
                               kRecorderUnloaded}));
}

TEST(Program, ReadsStandardInputWhenItIsNotATerminal) {
    TempFolder folder;
    // With neither -c nor --script, the lines to run come from the input. quit ends the run, so
    // "rec never" leaves no trace, and the unknown command before it does not change the exit
    // code.
    const ProgramRun run = runProgram(folder, {"--data", folder.path().string(), "--plugin", kRecorder},
                                      "rec a\nnope\r\nquit\nrec never\n");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.out, concat({kRecorderLoaded, {"[rec] [a]", "Unknown command: nope"}, kRecorderUnloaded}));
}

// Exit code 2 stands for a command line the program cannot use, and 1 for a plug-in or script it
// cannot load or read.
TEST(Program, UnusableInputGetsOneLineAndAnExitCode) {
    TempFolder folder;
    const std::string data = folder.path().string();
    const std::string missing = (folder.path() / "missing").string();
    struct Case {
        Lines arguments;
        int exitCode;
        std::string errorLine; // the first line on standard error, if any
        Lines out;
    };
    // The cases with code 2 expect no standard output, so the options are checked before a plug-in
    // is loaded. "hover " with nothing after the space is refused like "press" alone, and "=0"
    // because its name is empty. A plug-in that fails to load is reported on the console, hence in
    // out with no error line. With the unreadable script, the -c before it has run, the one after
    // it must not, and the recorder is still unloaded properly.
    const Case cases[] = {
        {{"--bogus"}, 2, "Unknown option: --bogus", {}},
        {{"--data", data, "-c"}, 2, "Missing argument after -c", {}},
        {{"--plugin"}, 2, "Missing argument after --plugin", {}},
        {{"--data", data, "--saved"}, 2, "Missing argument after --saved", {}},
        {{"--saved", "gv_enabled"}, 2, "--saved needs NAME=VALUE, not: gv_enabled", {}},
        {{"--saved", "=0"}, 2, "--saved needs NAME=VALUE, not: =0", {}},
        {{"--screenshot", "shot.png", "--ui-step"}, 2, "Missing argument after --ui-step", {}},
        {{"--ui-step", "click Edit", "--screenshot", "shot.png"},
         2,
         "--ui-step needs \"open TEXT\", \"press TEXT\" or \"hover TEXT\", not: click Edit",
         {}},
        {{"--ui-step", "press", "--screenshot", "shot.png"},
         2,
         "--ui-step needs \"open TEXT\", \"press TEXT\" or \"hover TEXT\", not: press",
         {}},
        {{"--ui-step", "hover ", "--screenshot", "shot.png"},
         2,
         "--ui-step needs \"open TEXT\", \"press TEXT\" or \"hover TEXT\", not: hover ",
         {}},
        {{"--ui-step", "open Help"}, 2, "--ui-step needs --screenshot", {}},
        {{"--data", data, "--plugin", missing}, 1, "", {"Cannot load plug-in " + missing + ": no such file"}},
        {{"--data", data, "--plugin", kRecorder, "-c", "rec a", "--script", missing, "-c", "rec b"},
         1,
         "Cannot read script " + missing,
         concat({kRecorderLoaded, {"[rec] [a]"}, kRecorderUnloaded})},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgram(folder, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments[0];
        // The test for emptiness guards the index. Only the first line is compared, so more text
        // on standard error does not fail the case.
        EXPECT_EQ(splitLines(run.errors).empty() ? "" : splitLines(run.errors)[0], c.errorLine) << c.arguments[0];
        EXPECT_EQ(run.out, c.out) << c.arguments[0];
    }
}

// A game function off the game thread is told where it happens, and the run
// exits with 4 once the plug-in is unloaded; the same read on the game thread
// exits with 0.
TEST(Program, AGameFunctionOffTheGameThreadExitsWithFour) {
    TempFolder folder;
    const std::string data = (folder.path() / "data").string();
    // Deleting index 0 moves the remaining presets down by one. After four deletions from the five
    // presets, the last one, Merc Green, has gone from index 4 to 0 and nothing is equipped.
    const ProgramRun onThread =
        runProgram(folder, {"--data", data, "--plugin", kRecorder, "-c", "garage_delete 0", "-c", "garage_delete 0",
                            "-c", "garage_delete 0", "-c", "garage_delete 0", "-c", "rec_garage"});
    EXPECT_EQ(onThread.exitCode, 0) << onThread.errors;
    // Counts back from the end: the two unload lines come last, so size - 2 - 1 is the line just
    // before them. If the output were too short, the unsigned subtraction would wrap round and
    // at() would throw instead of reading outside the vector.
    EXPECT_EQ(onThread.out.at(onThread.out.size() - kRecorderUnloaded.size() - 1),
              "garage: 1 presets: [Merc Green]@0; equipped none");

    const ProgramRun offThread = runProgram(folder, {"--data", data, "--plugin", kRecorder, "-c", "rec_garage_off"});
    EXPECT_EQ(offThread.exitCode, 4);
    // Five calls for the list, four for each of the five presets, three for the equipped one.
    EXPECT_EQ(splitLines(offThread.errors),
              Lines{"sandbox: the plug-in called game functions off the game thread 28 times"});
    // Makes sure there is a line after the load output before it is read by index.
    ASSERT_GT(offThread.out.size(), kRecorderLoaded.size());
    EXPECT_EQ(offThread.out[kRecorderLoaded.size()],
              "sandbox: game function GetUserLoadoutSave called off the game thread");
    // The calls are reported but still answered: the full list arrives, with the same layout as on
    // the game thread.
    EXPECT_EQ(offThread.out.at(offThread.out.size() - kRecorderUnloaded.size() - 1),
              "garage: 5 presets: [Octane Blue]@0 [Dominus Red]@1 [Fennec Gold]@2 [Breakout Black]@3 [Merc Green]@4; "
              "equipped 0");
}

// --saved gives a console variable the value the game saved; the host restores it
// when the plug-in registers the variable, and the last one of a name counts.
TEST(Program, SavedSettingsAreRestoredWhenTheVariableIsRegistered) {
    struct Case {
        Lines saved; // --saved arguments
        Lines out;   // after Gorvane's two start-up lines
    };
    // No saved value behaves like a saved 1, so the variable starts at 1. With 0, equipping the
    // bound preset prints nothing. The last two cases repeat the name with both values in turn,
    // and a saved 9 ends up as 1.
    const Case cases[] = {
        {{}, {"Item Mod code set: abc", "Item Mod enabled", "gv_enabled = 1"}},
        {{"gv_enabled=0"}, {"gv_enabled = 0"}},
        {{"gv_enabled=1"}, {"Item Mod code set: abc", "Item Mod enabled", "gv_enabled = 1"}},
        {{"gv_enabled=1", "gv_enabled=0"}, {"gv_enabled = 0"}},
        {{"gv_enabled=0", "gv_enabled=9"}, {"Item Mod code set: abc", "Item Mod enabled", "gv_enabled = 1"}},
    };
    for (const Case& c : cases) {
        // A fresh data folder for each case, so nothing one run leaves on disk can reach the next.
        TempFolder folder;
        Lines arguments = {"--data", (folder.path() / "data").string()};
        for (const std::string& saved : c.saved) {
            arguments.push_back("--saved");
            arguments.push_back(saved);
        }
        // Binds a code to slot 2, equips that slot and reads the variable back, so both the value
        // and its effect on equipping show in the output.
        for (const char* line : {"gv_bind 2 abc", "garage_equip 2", "gv_enabled"}) {
            arguments.push_back("-c");
            arguments.push_back(line);
        }
        const ProgramRun run = runProgram(folder, arguments);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        // The two start-up lines are the same whatever was saved; only what follows depends on the
        // case.
        EXPECT_EQ(run.out, concat({{"Hooking preset change event...", "Gorvane loaded!"}, c.out}))
            << testing::PrintToString(c.saved);
    }
}

// gv_verbose the same way: a saved 1 answers from the first command on.
TEST(Program, SavedVerboseIsRestoredWhenTheVariableIsRegistered) {
    TempFolder folder;
    const ProgramRun run = runProgram(folder, {"--data", (folder.path() / "data").string(), "--saved", "gv_verbose=1",
                                               "-c", "gv_unbind 4", "-c", "gv_verbose"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // Slots count from 0 and preset names from 1, so slot 4 is Preset 5.
    EXPECT_EQ(run.out, (Lines{"Hooking preset change event...", "Gorvane loaded!",
                              "Nothing to unbind: slot 4 (Preset 5) has no binding", "gv_verbose = 1"}));
}

TEST(Program, HelpPrintsUsage) {
    TempFolder folder;
    const ProgramRun run = runProgram(folder, {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.out.empty());
    // Only the first line is pinned, so the text below it can change freely.
    EXPECT_EQ(run.out[0], "Usage: gorvane-sandbox [--data DIR] [--plugin PATH] [--script FILE] [-c LINE]... [--echo]");
}

// Sets or removes an environment variable for the life of the object.
class ScopedEnvironment {
public:
    // A null value removes the variable. The old value is copied before set runs, because the
    // pointer from getenv may stop being valid once the environment changes.
    ScopedEnvironment(std::string variableName, const char* value) : name(std::move(variableName)) {
        if (const char* old = std::getenv(name.c_str())) {
            saved = old;
        }
        set(value);
    }
    // An empty saved leads to removal and not to an empty variable.
    ~ScopedEnvironment() { set(saved.empty() ? nullptr : saved.c_str()); }
    // A copy would restore the variable a second time, at the end of its own life.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void set(const char* value) {
#ifdef _WIN32
        // On Windows an empty value removes the variable, so no separate call is needed for null.
        _putenv_s(name.c_str(), value ? value : "");
#else
        if (value) {
            // The last argument allows overwriting; with 0, a value already present would stay.
            setenv(name.c_str(), value, 1);
        } else {
            unsetenv(name.c_str());
        }
#endif
    }

    std::string name;
    std::string saved;
};

TEST(Program, DefaultDataFolderFollowsTheUsersDataHome) {
    TempFolder folder;
    const std::string home = folder.path().string();
#ifdef _WIN32
    ScopedEnvironment dataHome("APPDATA", home.c_str());
#else
    ScopedEnvironment dataHome("XDG_DATA_HOME", home.c_str());
#endif
    const std::filesystem::path expected = folder.path() / "gorvane-sandbox";
    // Runs without --data so that the default applies. The scoped variable must still be alive
    // here, since the program takes its environment from this process.
    const ProgramRun run = runProgram(folder, {"--plugin", kRecorder, "-c", "rec_folder"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.out, concat({kRecorderLoaded, {expected.u8string()}, kRecorderUnloaded}));
    EXPECT_TRUE(std::filesystem::is_directory(expected));
}

#ifndef _WIN32
TEST(Program, WithoutXdgDataHomeTheDataFolderIsUnderHome) {
    TempFolder folder;
    // Removed first, because a value set on the machine running the tests would decide the folder
    // instead of HOME.
    ScopedEnvironment dataHome("XDG_DATA_HOME", nullptr);
    ScopedEnvironment home("HOME", folder.path().c_str());
    const std::filesystem::path expected = folder.path() / ".local" / "share" / "gorvane-sandbox";
    const ProgramRun run = runProgram(folder, {"--plugin", kRecorder, "-c", "rec_folder"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.out, concat({kRecorderLoaded, {expected.u8string()}, kRecorderUnloaded}));
}
#endif

// The launcher these tests run the program with. Its first start fails for real:
// the program is not yet where it is started from, so the system's start call
// itself fails. The retry's log line is where the test puts the program in place
// (with the host library it loads beside it, as Windows looks for it there), so the
// second start finds it: one line logged with the system's reason, then one run.
TEST(Launcher, AStartThatFailsIsLoggedAndTriedOnceMore) {
    TempFolder folder;
    // Takes the file name from the real path, which keeps the platform's extension if there is
    // one.
    const std::filesystem::path program = folder.path() / std::filesystem::path(SANDBOX_PROGRAM_PATH).filename();
    // The library is put in place before the first start; only the program itself is missing then.
    std::filesystem::copy_file(SANDBOX_PLUGINSDK_PATH,
                               folder.path() / std::filesystem::path(SANDBOX_PLUGINSDK_PATH).filename());
    ProgramLaunch launch{
        program, {"--help"}, folder.path() / "stdin.txt", folder.path() / "stdout.txt", folder.path() / "stderr.txt"};
    // Without this file the launcher would give up before trying to start anything, and there
    // would be no retry to observe.
    writeFileBytes(launch.input, "");
    Lines logged;
    // The callback runs between the failed start and the second one, which is why copying the
    // program there is in time. A second call would throw, as copy_file refuses to replace an
    // existing file.
    const ProgramExit exit = launchProgram(launch, [&](const std::string& line) {
        logged.push_back(line);
        std::filesystem::copy_file(SANDBOX_PROGRAM_PATH, program);
    });
    ASSERT_TRUE(exit.started) << exit.notStarted;
    EXPECT_EQ(exit.exitCode, 0);
    ASSERT_EQ(logged.size(), 1u);
#ifdef _WIN32
    const std::string failedCall = "CreateProcessW failed: ";
#else
    const std::string failedCall = "posix_spawn failed: ";
#endif
    const std::string lead = "Could not start " + program.string() + ": " + failedCall;
    EXPECT_EQ(logged[0].substr(0, lead.size()), lead) << logged[0];
    // Only the opening of the code's label is matched, so the rest may differ between systems.
    EXPECT_NE(logged[0].find(" (err"), std::string::npos) << logged[0] << ": the system's code is named";
    const std::string end = "; starting it once more";
    // The size is compared first so that the start position given to substr cannot wrap below
    // zero.
    EXPECT_TRUE(logged[0].size() > end.size() && logged[0].substr(logged[0].size() - end.size()) == end) << logged[0];
    const Lines out = splitLines(readFileBytes(launch.output));
    ASSERT_FALSE(out.empty());
    // rfind with position 0 can match only at the very start, so this checks for a prefix.
    EXPECT_EQ(out[0].rfind("Usage: gorvane-sandbox ", 0), 0u) << out[0];
}

// Tried once more only: a program that is not there at either start was never
// started, and says why; a program that started and failed is not started again;
// nor is one whose standard input cannot be opened, which no start would mend.
TEST(Launcher, OnlyAFailedStartIsTriedAgainAndOnlyOnce) {
    TempFolder folder;
    const std::filesystem::path input = folder.path() / "stdin.txt";
    writeFileBytes(input, "");
    struct Case {
        const char* name;
        ProgramLaunch launch;
        bool started;
        int exitCode;
        // Counted by the lines the launcher logs, one for each time it starts the program again.
        std::size_t retries;
    };
    // An exit code of -1 means no start succeeded. The failing program returns 2 for its unknown
    // option, which is a result and not a failed start.
    const Case cases[] = {
        {"missing program",
         {folder.path() / "missing", {}, input, folder.path() / "out.txt", folder.path() / "err.txt"},
         false,
         -1,
         1},
        {"failing program",
         {SANDBOX_PROGRAM_PATH, {"--bogus"}, input, folder.path() / "out.txt", folder.path() / "err.txt"},
         true,
         2,
         0},
        {"missing input",
         {SANDBOX_PROGRAM_PATH,
          {"--help"},
          folder.path() / "none.txt",
          folder.path() / "out.txt",
          folder.path() / "err.txt"},
         false,
         -1,
         0},
    };
    for (const Case& c : cases) {
        Lines logged;
        const ProgramExit exit = launchProgram(c.launch, [&](const std::string& line) { logged.push_back(line); });
        EXPECT_EQ(exit.started, c.started) << c.name << ": " << exit.notStarted;
        EXPECT_EQ(exit.exitCode, c.exitCode) << c.name;
        // notStarted must be empty exactly when the program started, so callers can rely on it for
        // the reason.
        EXPECT_EQ(exit.notStarted.empty(), c.started) << c.name << ": " << exit.notStarted;
        EXPECT_EQ(logged.size(), c.retries) << c.name;
    }
}

TEST(Program, LoadsGorvaneBesideItselfByDefault) {
    TempFolder folder;
    // No --plugin is given, so the start-up lines can come only from the default plug-in. The new
    // data folder holds no bindings, and Gorvane prints nothing when unloaded, so the list's
    // answer is the last line.
    const ProgramRun run = runProgram(folder, {"--data", folder.path().string(), "-c", "gv_list"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.out, (Lines{"Hooking preset change event...", "Gorvane loaded!", "No bindings."}));
}

} // namespace
