// Runs a program as a user would from a shell, without the shell: started directly
// (posix_spawn on Linux, CreateProcessW on Windows), its standard streams redirected
// to files, waited for. A start that fails (the system call that makes the process
// fails, so no program ran) is told apart from a program that ran and failed: only
// the start is tried again, once, and the retry is logged with the system's reason.
// Under Wine, under load, a start has been seen to fail where the same start works
// every other time; a test must not fail by that luck, nor hide a program's failure.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct ProgramLaunch {
    std::filesystem::path program;
    std::vector<std::string> arguments; // after the program's own name
    std::filesystem::path input;        // read as standard input; must exist
    std::filesystem::path output;       // standard output, made anew
    std::filesystem::path errors;       // standard error, made anew
#ifndef _WIN32
    // The program's environment: the launcher's own, without these names, with
    // these NAME=VALUE entries set over it.
    std::vector<std::string> unset = {};
    std::vector<std::string> set = {};
#endif
};

struct ProgramExit {
    bool started = false;
    int exitCode = -1;      // when started: its exit code (on Linux 128 + the signal that ended it)
    std::string notStarted; // when not: why, in the system's words
};

// Where a retried start is reported: by default on standard error.
using LaunchLog = std::function<void(const std::string& line)>;
void logToStandardError(const std::string& line);

// Runs the program to its end.
ProgramExit launchProgram(const ProgramLaunch& launch, const LaunchLog& log = logToStandardError);
