// Thread-safe function-local statics. Two threads race a static's first use, in
// an order the test fixes: the first thread's initializer waits until the runtime
// reports the second thread waiting for it, so the second must wait and then see
// the finished object; the initializer runs once. When an initializer throws, the
// static stays uninitialized and the next use, here by a waiting thread, runs it
// again.
#include "msvc-runtime/tests/Check.h"

#include <atomic>
#include <stdexcept>
#include <thread>

// How many threads wait in _Init_thread_header (msvc-runtime/src/thread_safe_statics.c).
extern "C" long __cdecl __rt_init_thread_waiting();

namespace {

void waitUntilOneThreadWaits() {
    while (__rt_init_thread_waiting() != 1) {
        SwitchToThread();
    }
}

std::atomic<int> slowRuns{0};
HANDLE slowStarted = CreateEventA(nullptr, TRUE, FALSE, nullptr);

struct Slow {
    int value;
    Slow() {
        ++slowRuns;
        SetEvent(slowStarted);
        waitUntilOneThreadWaits();
        value = 42;
    }
};

const Slow& slowStatic() {
    static Slow slow;
    return slow;
}

std::atomic<int> failingRuns{0};
HANDLE failingStarted = CreateEventA(nullptr, TRUE, FALSE, nullptr);

struct FailsFirst {
    int value;
    FailsFirst() {
        if (++failingRuns == 1) {
            SetEvent(failingStarted);
            waitUntilOneThreadWaits();
            throw std::runtime_error("first try fails");
        }
        value = 7;
    }
};

const FailsFirst& failingStatic() {
    static FailsFirst failing;
    return failing;
}

} // namespace

int main() {
    int firstSaw = 0;
    int secondSaw = 0;
    std::thread first([&] { firstSaw = slowStatic().value; });
    WaitForSingleObject(slowStarted, INFINITE);
    std::thread second([&] { secondSaw = slowStatic().value; });
    first.join();
    second.join();
    CHECK_EQ(slowRuns.load(), 1);
    CHECK_EQ(firstSaw, 42);
    CHECK_EQ(secondSaw, 42);
    CHECK_EQ(slowStatic().value, 42);

    bool firstThrew = false;
    int waiterSaw = 0;
    std::thread failing([&] {
        try {
            (void)failingStatic();
        } catch (const std::runtime_error&) {
            firstThrew = true;
        }
    });
    WaitForSingleObject(failingStarted, INFINITE);
    std::thread waiter([&] { waiterSaw = failingStatic().value; });
    failing.join();
    waiter.join();
    CHECK(firstThrew);
    CHECK_EQ(failingRuns.load(), 2);
    CHECK_EQ(waiterSaw, 7);
    CHECK_EQ(__rt_init_thread_waiting(), 0L);

    return msvcabi::finish();
}
