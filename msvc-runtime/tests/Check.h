// The checks of the Microsoft-ABI runtime programs. They test the runtime that
// GoogleTest itself stands on (start-up, exceptions, new, statics), so they use
// nothing of it: a failed check prints where and what, and finish() turns the
// count into the exit code.
#pragma once

#include <cstdio>
#include <string>

#include <windows.h>

namespace msvcabi {

inline int failedChecks = 0;

inline void fail(const char* file, int line, const char* what) {
    std::printf("%s(%d): check failed: %s\n", file, line, what);
    std::fflush(stdout);
    ++failedChecks;
}

template <class A, class B>
void checkEqual(const A& actual, const B& expected, const char* file, int line, const char* what) {
    if (!(actual == expected)) {
        fail(file, line, what);
        if constexpr (std::is_convertible_v<A, std::string> && std::is_convertible_v<B, std::string>) {
            std::printf("  actual:   \"%s\"\n  expected: \"%s\"\n", std::string(actual).c_str(),
                        std::string(expected).c_str());
        } else if constexpr (std::is_arithmetic_v<A> && std::is_arithmetic_v<B>) {
            std::printf("  actual:   %lld (0x%llx)\n  expected: %lld (0x%llx)\n", static_cast<long long>(actual),
                        static_cast<unsigned long long>(actual), static_cast<long long>(expected),
                        static_cast<unsigned long long>(expected));
        }
    }
}

inline int finish() {
    if (failedChecks != 0) {
        std::printf("%d checks failed\n", failedChecks);
        return 1;
    }
    std::printf("all checks passed\n");
    return 0;
}

// A run of this program in a process of its own, for what ends a process.
struct ChildRun {
    unsigned long exitCode = 0;
    std::string output;
};

// Runs this program again with the given arguments (wide text, as CreateProcessW
// takes it) and collects its standard output, with the C runtime's text-mode line
// ends (CR LF) read back as LF.
inline ChildRun runSelf(const std::wstring& arguments) {
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring commandLine = std::wstring(L"\"") + program + L"\" " + arguments;

    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    CreatePipe(&readEnd, &writeEnd, &inherit, 0);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    ChildRun run;
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        run.exitCode = ~0ul;
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        return run;
    }
    CloseHandle(writeEnd);
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(readEnd, buffer, sizeof(buffer), &count, nullptr) && count > 0) {
        for (DWORD i = 0; i < count; ++i) {
            if (buffer[i] != '\r') {
                run.output += buffer[i];
            }
        }
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(readEnd);
    return run;
}

// The same with one argument of plain ASCII.
inline ChildRun runSelf(const char* argument) {
    return runSelf(std::wstring(argument, argument + std::char_traits<char>::length(argument)));
}

// Checks how a run of this program with `argument` ended and all it printed.
inline void checkChild(const char* argument, unsigned long exitCode, const std::string& output, const char* file,
                       int line) {
    ChildRun run = runSelf(argument);
    checkEqual(run.exitCode, exitCode, file, line, argument);
    checkEqual(run.output, output, file, line, argument);
}

} // namespace msvcabi

#define CHECK(condition) ((condition) ? (void)0 : msvcabi::fail(__FILE__, __LINE__, #condition))
#define CHECK_CHILD(argument, exitCode, output)                                                                        \
    msvcabi::checkChild((argument), (exitCode), (output), __FILE__, __LINE__)
#define CHECK_EQ(actual, expected)                                                                                     \
    msvcabi::checkEqual((actual), (expected), __FILE__, __LINE__, #actual " == " #expected)
