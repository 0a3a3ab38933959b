// Starting and stopping the private Xvfb.
#include "sandbox/window/HeadlessDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifdef __linux__
#  include <sys/prctl.h>
#endif

namespace sandbox {

namespace {

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The server writes the display number it chose, then a line end, to this pipe.
bool readDisplayNumber(int fd, std::string& number) {
    char c = 0;
    for (;;) {
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        if (c == '\n') {
            return !number.empty();
        }
        number += c;
    }
}

} // namespace

bool displayPresent() {
    return environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY");
}

bool HeadlessDisplay::start(int width, int height, std::string& error) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        error = std::string("cannot start Xvfb: ") + std::strerror(errno);
        return false;
    }
    // Everything the child needs is made before fork: after it, only exec.
    const std::string fdText = std::to_string(pipeEnds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<const char*> arguments = {"Xvfb",         "-displayfd", fdText.c_str(), "-screen", "0",
                                          screen.c_str(), "-nolisten",  "tcp",          nullptr};
    const pid_t child = fork();
    if (child == 0) {
#ifdef __linux__
        // A sandbox that dies without cleaning up takes its server with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
        close(pipeEnds[0]);
        // The server's chatter (font paths, keymap warnings) is no concern of ours.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execvp(arguments[0], const_cast<char* const*>(arguments.data()));
        _exit(127);
    }
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        error = std::string("cannot start Xvfb: ") + std::strerror(errno);
        return false;
    }
    server = child;
    std::string number;
    const bool started = readDisplayNumber(pipeEnds[0], number);
    close(pipeEnds[0]);
    if (!started) {
        int status = 0;
        waitpid(server, &status, 0);
        server = -1;
        error = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed" : "Xvfb did not start";
        return false;
    }
    hadDisplay = environmentSet("DISPLAY");
    if (hadDisplay) {
        previousDisplay = std::getenv("DISPLAY");
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

HeadlessDisplay::~HeadlessDisplay() {
    if (server < 0) {
        return;
    }
    kill(server, SIGTERM);
    int status = 0;
    while (waitpid(server, &status, 0) < 0 && errno == EINTR) {
    }
    if (hadDisplay) {
        setenv("DISPLAY", previousDisplay.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

} // namespace sandbox
