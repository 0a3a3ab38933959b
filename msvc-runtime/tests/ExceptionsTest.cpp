// Exceptions: thrown and caught in the .exe, thrown by msvcp140.dll, thrown in the
// .dll and caught in the .exe, and thrown by the .exe through the .dll's frames
// (which unwind) or into the .dll's catch. Catching matches types by name across
// modules, so each module's own RTTI records must agree.
#include "msvc-runtime/tests/AcrossDll.h"
#include "msvc-runtime/tests/Check.h"

#include <stdexcept>

namespace {

struct ExeError {
    std::string text;
};

void throwExeError() {
    throw ExeError{"raised in the exe"};
}

void throwExeRuntimeError() {
    throw std::runtime_error("from the exe");
}

void throwInt() {
    throw 42;
}

} // namespace

int main() {
    int destroyed = 0;
    struct Guard {
        int& count;
        ~Guard() { ++count; }
    };
    try {
        Guard guard{destroyed};
        throw std::invalid_argument("local");
    } catch (const std::logic_error& failure) {
        CHECK_EQ(std::string(failure.what()), "local");
    }
    CHECK_EQ(destroyed, 1);

    // Rethrown from a catch-all keeps its type.
    try {
        try {
            throwExeError();
        } catch (...) {
            throw;
        }
    } catch (const ExeError& failure) {
        CHECK_EQ(failure.text, "raised in the exe");
    }

    // Thrown by msvcp140.dll (std::_Xout_of_range).
    bool caughtOutOfRange = false;
    try {
        std::string text = "abc";
        (void)text.at(10);
    } catch (const std::out_of_range&) {
        caughtOutOfRange = true;
    }
    CHECK(caughtOutOfRange);

    bool caughtFromDll = false;
    try {
        throwRuntimeError("from the dll");
    } catch (const std::exception& failure) {
        caughtFromDll = std::string(failure.what()) == "from the dll";
    }
    CHECK(caughtFromDll);

    int code = 0;
    try {
        throwDllError(7);
    } catch (const DllError& failure) {
        code = failure.code;
    }
    CHECK_EQ(code, 7);

    // Through the .dll's frames: its locals are destroyed on the way.
    bool caughtThrough = false;
    try {
        callThroughDll(throwExeError);
    } catch (const ExeError&) {
        caughtThrough = true;
    }
    CHECK(caughtThrough);
    CHECK_EQ(unwoundInDll(), 1);

    CHECK_EQ(catchInDll(throwExeRuntimeError), 1);
    CHECK_EQ(catchInDll(throwInt), 3);

    return msvcabi::finish();
}
