// Windows programs run under Wine as an ordinary user: the user nobody when the test
// runs as root (root ignores permission bits, and CI runs as root), else the test's
// own user. A child that cannot drop root's privileges says so on its output and
// exits with kCannotDrop, so that the test fails rather than passing as root.
// The user gets a home and a Wine prefix of its own inside `root`, and copies of the
// programs in a folder it can read (the build tree may be private). The prefix's
// first start takes a while and is made once, to its end; then one server starts,
// with Wine's background programs, and stays up, so that every program run meets
// the same one (Wine enforces file sharing there), until the WineUser goes and
// ends it. Each program's standard error is Wine's own log of it (its error
// messages), kept in a file and shown when the program fails.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// The Wine loader and server the build found.
struct WineTools {
    std::string wine;
    std::string wineserver;
};

// A program started by WineUser::start: its process, pipes to its standard input
// and from its standard output, and the file its standard error goes to (Wine's log).
struct Started {
    std::string command;
    pid_t pid = -1;
    int input = -1;
    int output = -1;
    std::filesystem::path log;
};

class WineUser {
public:
    static constexpr int kCannotDrop = 125;

    // `root`: a folder of the test's own that the user may enter (mode 0755).
    WineUser(const std::filesystem::path& root, WineTools tools);
    ~WineUser();
    WineUser(const WineUser&) = delete;
    WineUser& operator=(const WineUser&) = delete;

    uid_t uid() const { return user; }
    gid_t gid() const { return group; }

    // Copies the programs where the user can read them, makes the prefix, waits
    // until everything its making started has ended, then starts the server the
    // programs meet and Wine's background programs.
    testing::AssertionResult prepare(const std::vector<std::filesystem::path>& programs);

    // The copy of a program, by its file name.
    std::filesystem::path program(const std::string& name) const { return programs / name; }

    // Starts `wine program arguments...` as the user.
    testing::AssertionResult start(const std::vector<std::string>& command, Started& started) const;

    // Runs a Windows program to its end: its first line of output, and its exit status.
    testing::AssertionResult run(const std::vector<std::string>& command, std::string& line) const;

private:
    // Starts `arguments` (a Linux program and its arguments) as the user, its
    // standard error going to a log file of its own; `quiet`: its input and output
    // are /dev/null rather than pipes.
    testing::AssertionResult spawn(std::vector<std::string> arguments, bool quiet, Started& started) const;
    // Runs a Linux program (a Wine tool) as the user to its end.
    testing::AssertionResult runTool(const std::vector<std::string>& command) const;

    WineTools tools;
    uid_t user;
    gid_t group;
    std::filesystem::path home;
    std::filesystem::path programs;
    std::filesystem::path logs;
    bool serverStarted = false;
};

// The name under which Wine's Z: drive shows a Linux path.
std::string windowsPath(const std::filesystem::path& path);

// One line of a started program's output, without its end; false at the end of
// the output before a whole line.
bool readLine(int fd, std::string& line);

// Waits for a started program's end and closes its pipes; fails unless it exited
// with 0, saying the command, how it ended and Wine's log of it.
testing::AssertionResult finish(Started& started);
