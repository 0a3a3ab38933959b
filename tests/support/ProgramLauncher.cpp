/*
 * Opens the three files a launch names, starts the program on them, closes the launcher's own
 * copies and blocks until the program ends. launchProgram drives one of two platform versions of
 * startAndWait, which keep the same contract: result is filled in when the process ran, reason
 * when it did not, and the returned Attempt says whether another try makes sense. Each try does
 * the whole job again, so a second one also reopens the input at its start and empties the output
 * files anew.
 */
#include "tests/support/ProgramLauncher.h"

#include <cstdio>
#include <system_error>

#ifdef _WIN32
#  include <windows.h>
#else
#  include <fcntl.h>
#  include <spawn.h>
#  include <sys/wait.h>
#  include <unistd.h>

#  include <cerrno>
#  include <cstring>

// POSIX leaves it to the program to declare this variable; programEnvironment walks it up to its
// null end.
extern char** environ;
#endif

namespace {

// The outcome of one start: the process ran to its end, it could not be started
// (worth one more try), or the launcher itself could not prepare it (not).
enum class Attempt { ran, startFailed, notPrepared };

#ifdef _WIN32

std::wstring wide(const std::string& text) {
    // MultiByteToWideChar reports a source length of zero as an error, so empty text never reaches
    // it.
    if (text.empty()) {
        return std::wstring();
    }
    // The first call has no buffer and only measures. The source length is passed explicitly, so
    // the count holds no terminator and fits the string exactly.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), converted.data(), length);
    return converted;
}

// One argument as the C runtime's parser gives it back: quoted, a quote escaped by
// a backslash, and the backslashes before a quote (the closing one too) doubled.
std::wstring quotedArgument(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows what they mean. In C:\dir the
        // one before d stays single; in a\"b the one before the quote becomes three, two that read
        // back as one backslash and one that escapes the quote.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::string systemReason(DWORD error) {
    return std::system_category().message(static_cast<int>(error)) + " (error " + std::to_string(error) + ")";
}

HANDLE openInherited(const std::filesystem::path& path, bool reading) {
    // The TRUE makes the handle inheritable; without it the new process could not use the handle
    // as a standard stream.
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    return CreateFileW(path.c_str(), reading ? GENERIC_READ : GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherited, reading ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

Attempt startAndWait(const ProgramLaunch& launch, ProgramExit& result, std::string& reason) {
    const std::filesystem::path* paths[] = {&launch.input, &launch.output, &launch.errors};
    // Invalid until opened, so closeStreams can run after a failure partway through the loop.
    HANDLE streams[3] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};
    const auto closeStreams = [&streams] {
        for (HANDLE stream : streams) {
            if (stream != INVALID_HANDLE_VALUE) {
                CloseHandle(stream);
            }
        }
    };
    for (int stream = 0; stream < 3; ++stream) {
        streams[stream] = openInherited(*paths[stream], stream == 0);
        if (streams[stream] == INVALID_HANDLE_VALUE) {
            reason = "cannot open " + paths[stream]->string() + ": " + systemReason(GetLastError());
            closeStreams();
            return Attempt::notPrepared;
        }
    }
    // The program's own path goes first because the C runtime takes the first item of the command
    // line as the program's name.
    std::wstring commandLine = quotedArgument(launch.program.wstring());
    for (const std::string& argument : launch.arguments) {
        commandLine += L" " + quotedArgument(wide(argument));
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = streams[0];
    startup.hStdOutput = streams[1];
    startup.hStdError = streams[2];
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
    // The TRUE after the two null attributes turns on handle inheritance, which
    // STARTF_USESTDHANDLES needs.
    const BOOL started = CreateProcessW(launch.program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    // Read before closeStreams, since CloseHandle may replace the thread's last error.
    const DWORD error = GetLastError();
    closeStreams();
    if (!started) {
        reason = "CreateProcessW failed: " + systemReason(error);
        return Attempt::startFailed;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    // The code must be read while the process handle is still open. It is unsigned, so a crash
    // code such as 0xC0000005 becomes -1073741819 in the int.
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    result.started = true;
    result.exitCode = static_cast<int>(code);
    return Attempt::ran;
}

#else

std::string systemReason(int error) {
    return std::string(std::strerror(error)) + " (errno " + std::to_string(error) + ")";
}

// A descriptor numbered above the standard streams, so that putting one stream in
// place never closes another that is still to be put (the launcher's own standard
// streams may be closed, and an open then takes their numbers).
int aboveStandardStreams(int fd) {
    // A failed open passes through with its errno untouched, for the caller to report.
    if (fd < 0 || fd > STDERR_FILENO) {
        return fd;
    }
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    // close may change errno, and the caller reads it when the duplication failed.
    const int error = errno;
    close(fd);
    errno = error;
    return moved;
}

bool named(const std::string& entry, const std::string& name) {
    // The equals sign must follow the name directly: PATH matches PATH=/bin but not PATHEXT=x,
    // whose fifth character is E. The size test comes first and keeps that index in range.
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=';
}

// The launcher's environment with the launch's changes.
std::vector<std::string> programEnvironment(const ProgramLaunch& launch) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool dropped = false;
        for (const std::string& name : launch.unset) {
            dropped = dropped || named(text, name);
        }
        for (const std::string& setting : launch.set) {
            // An inherited entry that is about to be set again is left out, so the program does
            // not see the same name twice.
            dropped = dropped || named(text, setting.substr(0, setting.find('=')));
        }
        if (!dropped) {
            environment.push_back(text);
        }
    }
    // Added after the filtering, so a name listed in both unset and set ends up set.
    environment.insert(environment.end(), launch.set.begin(), launch.set.end());
    return environment;
}

Attempt startAndWait(const ProgramLaunch& launch, ProgramExit& result, std::string& reason) {
    const std::filesystem::path* paths[] = {&launch.input, &launch.output, &launch.errors};
    int streams[3] = {-1, -1, -1};
    const auto closeStreams = [&streams] {
        for (const int stream : streams) {
            if (stream >= 0) {
                close(stream);
            }
        }
    };
    for (int stream = 0; stream < 3; ++stream) {
        // The opened descriptors close on exec, so the program keeps only the duplicates placed at
        // 0, 1 and 2; dup2 does not carry the flag over.
        streams[stream] = aboveStandardStreams(
            stream == 0 ? open(paths[stream]->c_str(), O_RDONLY | O_CLOEXEC)
                        : open(paths[stream]->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (streams[stream] < 0) {
            reason = "cannot open " + paths[stream]->string() + ": " + systemReason(errno);
            closeStreams();
            return Attempt::notPrepared;
        }
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int stream = 0; stream < 3; ++stream) {
        posix_spawn_file_actions_adddup2(&actions, streams[stream], stream);
    }
    std::string program = launch.program.string();
    // Copied because the argument array wants mutable pointers. They point into these strings, so
    // neither the vector nor its strings may change before the spawn.
    std::vector<std::string> arguments = launch.arguments;
    std::vector<char*> argumentPointers = {program.data()};
    for (std::string& argument : arguments) {
        argumentPointers.push_back(argument.data());
    }
    argumentPointers.push_back(nullptr);
    std::vector<std::string> environment = programEnvironment(launch);
    std::vector<char*> environmentPointers;
    for (std::string& entry : environment) {
        environmentPointers.push_back(entry.data());
    }
    environmentPointers.push_back(nullptr);

    pid_t child = -1;
    const int error =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argumentPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    closeStreams();
    // posix_spawn returns its error number instead of setting errno, so the closing calls above
    // cannot disturb it.
    if (error != 0) {
        reason = "posix_spawn failed: " + systemReason(error);
        return Attempt::startFailed;
    }
    int status = 0;
    pid_t waited = -1;
    // A signal handled by the launcher can interrupt the wait while the program still runs, so the
    // wait resumes.
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    result.started = true;
    // An exit with 3 gives 3, an end by signal 9 gives 137, and a wait that failed gives -1.
    result.exitCode = waited != child ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return Attempt::ran;
}

#endif

} // namespace

void logToStandardError(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

ProgramExit launchProgram(const ProgramLaunch& launch, const LaunchLog& log) {
    ProgramExit result;
    std::string reason;
    Attempt attempt = startAndWait(launch, result, reason);
    // A file that could not be opened gives notPrepared and is not tried again.
    if (attempt == Attempt::startFailed) {
        log("Could not start " + launch.program.string() + ": " + reason + "; starting it once more");
        attempt = startAndWait(launch, result, reason);
    }
    if (attempt != Attempt::ran) {
        // After two failed starts this is the second one's reason; the first is only in the log.
        // When the retry works, the leftover reason is not passed on.
        result.notStarted = reason;
    }
    return result;
}
