#include "WineUser.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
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

testing::AssertionResult waitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return testing::AssertionFailure() << "waitpid: " << std::strerror(errno);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return testing::AssertionFailure() << "exited with wait status " << status
                                           << (WIFEXITED(status) && WEXITSTATUS(status) == WineUser::kCannotDrop
                                                   ? " (could not drop root's privileges)"
                                                   : "");
    }
    return testing::AssertionSuccess();
}

} // namespace

WineUser::WineUser(const fs::path& root, WineTools wineTools)
    : tools(std::move(wineTools)), user(geteuid() == 0 ? kNobody : geteuid()),
      group(geteuid() == 0 ? kNobody : getegid()), home(root / "home"), programs(root / "programs") {}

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
    if (!fs::create_directory(programs, error) || chmod(programs.c_str(), 0755) != 0) {
        return testing::AssertionFailure() << "cannot make " << programs;
    }
    for (const fs::path& file : programFiles) {
        const fs::path copy = programs / file.filename();
        if (!fs::copy_file(file, copy, error) || chmod(copy.c_str(), 0755) != 0) {
            return testing::AssertionFailure() << "cannot copy " << file << " to " << copy << ": " << error.message();
        }
    }
    const testing::AssertionResult server = runTool({tools.wineserver, "-p"});
    if (!server) {
        return testing::AssertionFailure() << "wineserver -p " << server.message();
    }
    serverStarted = true;
    const testing::AssertionResult booted = runTool({tools.wine, "wineboot", "--init"});
    if (!booted) {
        return testing::AssertionFailure() << "the prefix's first start (wineboot --init) " << booted.message();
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
        "WINEDEBUG=-all",
        "WINEARCH=win64",
        // Mono and Gecko are never needed and would be offered for download.
        "WINEDLLOVERRIDES=mscoree,mshtml=",
        "PATH=/usr/bin:/bin",
    };
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);
    int input[2];
    int output[2];
    if (!makePipe(input) || !makePipe(output)) {
        return testing::AssertionFailure() << "pipe: " << std::strerror(errno);
    }
    const int nothing = quiet ? open("/dev/null", O_RDWR | O_CLOEXEC) : -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(quiet ? nothing : input[0], 0);
        dup2(quiet ? nothing : output[1], 1);
        if (quiet) {
            dup2(nothing, 2);
        }
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(user) != 0 || geteuid() == 0)) {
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
    for (const int fd : {input[0], output[1], nothing}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    if (pid < 0) {
        close(input[1]);
        close(output[0]);
        return testing::AssertionFailure() << "fork: " << std::strerror(errno);
    }
    started = {pid, input[1], output[0]};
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
        return testing::AssertionFailure()
               << command.front() << " " << ended.message() << ", saying \"" << line << "\"";
    }
    return testing::AssertionSuccess();
}

// A tool's input and outputs are /dev/null: the prefix's first start leaves
// processes behind that would hold a pipe open, and talks of its progress.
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
    return waitFor(started.pid);
}
