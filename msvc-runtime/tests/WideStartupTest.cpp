// A program with wmain (wmainCRTStartup): its arguments and environment reach wmain
// as the wide text the parent passed, characters outside every ANSI code page
// included, which a narrow start would have turned to '?'; static constructors run
// before wmain, atexit functions and destructors after it. The start is a child's,
// made with CreateProcessW and compared whole.
#include "msvc-runtime/tests/Check.h"
#include "msvc-runtime/tests/LoudObject.h"

#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

LoudObject wideStatic("exe static");

// Latin, Greek and Han letters, the second argument with a space inside.
const wchar_t kFirstArgument[] = L"\u00e9t\u00e9";
const wchar_t kSecondArgument[] = L"\u03b1 \u6f22";
const wchar_t kVariable[] = L"GORVANE_WIDE_START";
const wchar_t kValue[] = L"\u03b1\u6f22";

void printAtexit() {
    std::printf("atexit\n");
}

bool hasEntry(wchar_t** environment, const std::wstring& entry) {
    for (wchar_t** at = environment; *at != nullptr; ++at) {
        if (entry == *at) {
            return true;
        }
    }
    return false;
}

int childStart(int argc, wchar_t** argv, wchar_t** envp) {
    std::printf("wmain\n");
    std::atexit(printAtexit);
    CHECK_EQ(argc, 4);
    CHECK(argc == 4 && std::wcscmp(argv[2], kFirstArgument) == 0);
    CHECK(argc == 4 && std::wcscmp(argv[3], kSecondArgument) == 0);
    CHECK(hasEntry(envp, std::wstring(kVariable) + L"=" + kValue));
    return msvcabi::finish();
}

} // namespace

int wmain(int argc, wchar_t** argv, wchar_t** envp) {
    if (argc >= 2 && std::wcscmp(argv[1], L"child") == 0) {
        return childStart(argc, argv, envp);
    }
    SetEnvironmentVariableW(kVariable, kValue);
    const msvcabi::ChildRun run =
        msvcabi::runSelf(std::wstring(L"child ") + kFirstArgument + L" \"" + kSecondArgument + L"\"");
    CHECK_EQ(run.exitCode, 0ul);
    CHECK_EQ(run.output, "construct exe static\n"
                         "wmain\n"
                         "all checks passed\n"
                         "atexit\n"
                         "destroy exe static\n");
    return msvcabi::finish();
}
