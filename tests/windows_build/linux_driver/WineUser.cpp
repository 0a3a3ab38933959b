#include "tests/windows_build/linux_driver/WineUser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/support/Unprivileged.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCannotRun = 127;

// Each pipe end is closed in every program started after it, bar the one it is for.
testing::AssertionResult makePipe(int ends[2]) {
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return testing::AssertionFailure() << "pipe: " << std::strerror(errno);
    }
    return testing::AssertionSuccess();
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& text : strings) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

// How a program ended, in words: "exited with status N", "was killed by signal N".
std::string describeEnd(int status) {
    if (WIFEXITED(status)) {
        std::string text = "exited with status " + std::to_string(WEXITSTATUS(status));
        if (WEXITSTATUS(status) == WineUser::kCannotDrop) {
            text += " (could not drop root's privileges)";
        }
        return text;
    }
    if (WIFSIGNALED(status)) {
        return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    }
    return "ended with wait status " + std::to_string(status);
}

// The last part of a log, enough to show what went wrong without flooding the test's output.
std::string logTail(const fs::path& log) {
    constexpr std::size_t kShown = 6000;
    std::ifstream in(log, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) {
        return "(Wine wrote nothing to " + log.string() + ")";
    }
    if (text.size() > kShown) {
        text = "[...]" + text.substr(text.size() - kShown);
    }
    return text;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

} // namespace

WineUser::WineUser(const fs::path& root, WineTools wineTools)
    : tools(std::move(wineTools)), user(unprivilegedUser().uid), group(unprivilegedUser().gid), home(root / "home"),
      programs(root / "programs"), logs(root / "wine-logs") {}

WineUser::~WineUser() {
    if (serverStarted) {
        // Ends the prefix's server and every Windows process it still serves.
        EXPECT_TRUE(runTool({tools.wineserver, "-k"}));
        EXPECT_TRUE(runTool({tools.wineserver, "-w"}));
    }
}

testing::AssertionResult WineUser::prepare(const std::vector<fs::path>& programFiles) {
    std::error_code error;
    const fs::path prefix = home / "prefix";
    for (const fs::path& folder : {home, prefix}) {
        if (!fs::create_directory(folder, error) || chmod(folder.c_str(), 0700) != 0 ||
            chown(folder.c_str(), user, group) != 0) {
            return testing::AssertionFailure() << "cannot make " << folder << " for user " << user << ": "
                                               << (error ? error.message() : std::strerror(errno));
        }
    }
    if (!fs::create_directory(programs, error) || chmod(programs.c_str(), 0755) != 0 ||
        !fs::create_directory(logs, error)) {
        return testing::AssertionFailure() << "cannot make " << programs << " and " << logs;
    }
    for (const fs::path& file : programFiles) {
        const fs::path copy = programs / file.filename();
        if (!fs::copy_file(file, copy, error) || chmod(copy.c_str(), 0755) != 0) {
            return testing::AssertionFailure() << "cannot copy " << file << " to " << copy << ": " << error.message();
        }
    }
    // The prefix is made under a server of its own, which ends when the last program
    // of the making has ended and the registry is written: wineserver -w waits for
    // that, so no row meets a prefix still being made.
    const std::vector<std::vector<std::string>> steps = {
        {tools.wine, "wineboot", "--init"},
        {tools.wineserver, "-w"},
    };
    for (const std::vector<std::string>& step : steps) {
        const testing::AssertionResult done = runTool(step);
        if (!done) {
            return testing::AssertionFailure() << "making the prefix: " << done.message();
        }
    }
    // The server the rows meet. wineserver -p returns once the server it starts holds
    // the prefix's lock and listens; it fails (status 2) when a server runs already.
    const testing::AssertionResult server = runTool({tools.wineserver, "-p"});
    if (!server) {
        return testing::AssertionFailure() << "starting the prefix's server: " << server.message();
    }
    serverStarted = true;
    // Wine's background programs (services, the desktop), started here with no pipe
    // of a row's to inherit: started by a row's program, they would hold its output
    // open after it ends.
    const testing::AssertionResult booted = runTool({tools.wine, "wineboot"});
    if (!booted) {
        return testing::AssertionFailure() << "starting Wine's background programs: " << booted.message();
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult WineUser::start(const std::vector<std::string>& command, Started& started) const {
    std::vector<std::string> arguments = {tools.wine};
    arguments.insert(arguments.end(), command.begin(), command.end());
    return spawn(arguments, false, started);
}

testing::AssertionResult WineUser::spawn(std::vector<std::string> arguments, bool quiet, Started& started) const {
    std::vector<std::string> environment = {
        "HOME=" + home.string(),
        "WINEPREFIX=" + (home / "prefix").string(),
        "WINESERVER=" + tools.wineserver,
        // Wine's error messages, none of its notes on what it has not implemented.
        "WINEDEBUG=fixme-all",
        "WINEARCH=win64",
        // Mono and Gecko are never needed and would be offered for download.
        "WINEDLLOVERRIDES=mscoree,mshtml=",
        "PATH=/usr/bin:/bin",
    };
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);
    std::string logName = (logs / "XXXXXX.log").string();
    const int log = mkostemps(logName.data(), 4, O_CLOEXEC);
    if (log < 0) {
        return testing::AssertionFailure() << "cannot make a log file in " << logs << ": " << std::strerror(errno);
    }
    int input[2];
    int output[2];
    if (!makePipe(input) || !makePipe(output)) {
        close(log);
        return testing::AssertionFailure() << "pipe: " << std::strerror(errno);
    }
    const int nothing = quiet ? open("/dev/null", O_RDWR | O_CLOEXEC) : -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(quiet ? nothing : input[0], 0);
        dup2(quiet ? nothing : output[1], 1);
        dup2(log, 2);
        if (!dropToUnprivilegedUser()) {
            dprintf(1, "cannot drop root's privileges to user %u: %s\n", static_cast<unsigned>(user),
                    std::strerror(errno));
            _exit(kCannotDrop);
        }
        if (chdir(programs.c_str()) != 0) {
            dprintf(1, "cannot enter %s: %s\n", programs.c_str(), std::strerror(errno));
            _exit(kCannotRun);
        }
        execve(argv[0], argv.data(), envp.data());
        dprintf(1, "cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(kCannotRun);
    }
    for (const int fd : {input[0], output[1], nothing, log}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    if (pid < 0) {
        close(input[1]);
        close(output[0]);
        return testing::AssertionFailure() << "fork: " << std::strerror(errno);
    }
    started = {joined(arguments), pid, input[1], output[0], logName};
    return testing::AssertionSuccess();
}

testing::AssertionResult WineUser::run(const std::vector<std::string>& command, std::string& line) const {
    Started started;
    const testing::AssertionResult launched = start(command, started);
    if (!launched) {
        return launched;
    }
    line.clear();
    readLine(started.output, line);
    const testing::AssertionResult ended = finish(started);
    if (!ended) {
        return testing::AssertionFailure() << ended.message() << "\nIts first line of output: \"" << line << "\"";
    }
    return testing::AssertionSuccess();
}

// A tool's input and output are /dev/null: the prefix's first start leaves
// processes behind that would hold a pipe open.
testing::AssertionResult WineUser::runTool(const std::vector<std::string>& command) const {
    Started started;
    const testing::AssertionResult launched = spawn(command, true, started);
    return launched ? finish(started) : launched;
}

std::string windowsPath(const fs::path& path) {
    std::string text = "Z:" + fs::absolute(path).string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

bool readLine(int fd, std::string& line) {
    line.clear();
    for (;;) {
        char byte = 0;
        const ssize_t got = read(fd, &byte, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got != 1) {
            return false;
        }
        if (byte == '\n') {
            // A Windows program's text output ends its lines with CR LF.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return true;
        }
        line += byte;
    }
}

testing::AssertionResult finish(Started& started) {
    for (int* fd : {&started.input, &started.output}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
    int status = 0;
    if (waitpid(started.pid, &status, 0) != started.pid) {
        return testing::AssertionFailure() << started.command << ": waitpid: " << std::strerror(errno);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << started.command << "\n"
                                       << describeEnd(status) << ". Wine's log of it (" << started.log.string()
                                       << "):\n"
                                       << logTail(started.log);
}
