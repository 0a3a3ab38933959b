// Thread-local storage: each thread has its own thread_local variables, in the
// .exe and in a .dll loaded at run time; a thread_local object with a dynamic
// initializer is made on each thread's first use, and destroyed when that thread
// ends.
#include "msvc-runtime/tests/Check.h"

#include <atomic>
#include <string>
#include <thread>

namespace {

thread_local int counter = 100;

std::atomic<int> made{0};
std::atomic<int> destroyed{0};

struct PerThread {
    std::string name;
    PerThread() : name("thread " + std::to_string(++made)) {}
    ~PerThread() { ++destroyed; }
};

thread_local PerThread perThread;

int bump() {
    return ++counter;
}

} // namespace

int main() {
    CHECK_EQ(bump(), 101);
    CHECK_EQ(bump(), 102);
    const std::string mainName = perThread.name;
    CHECK_EQ(made.load(), 1);

    int otherCounter = 0;
    std::string otherName;
    std::thread other([&] {
        otherCounter = bump();
        otherName = perThread.name;
    });
    other.join();
    CHECK_EQ(otherCounter, 101); // its own copy, from the initial value
    CHECK_EQ(counter, 102);      // ours untouched
    CHECK_EQ(made.load(), 2);
    CHECK(otherName != mainName);
    CHECK_EQ(destroyed.load(), 1); // the other thread's object, at its end
    CHECK_EQ(perThread.name, mainName);

    HMODULE dll = LoadLibraryA("msvcabi_tls_dll.dll");
    CHECK(dll != nullptr);
    if (dll) {
        auto next = reinterpret_cast<int (*)()>(GetProcAddress(dll, "nextInDll"));
        CHECK_EQ(next(), 1);
        CHECK_EQ(next(), 2);
        int inThread = 0;
        std::thread dllThread([&] { inThread = next(); });
        dllThread.join();
        CHECK_EQ(inThread, 1);
        CHECK_EQ(next(), 3);
        FreeLibrary(dll);
    }

    return msvcabi::finish();
}
