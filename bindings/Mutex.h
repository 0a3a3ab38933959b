// A mutex and a thread role that Clang's thread-safety analysis can reason about,
// and the attributes that say what each guards or needs. The standard library's
// std::mutex carries none of them (neither libstdc++'s nor Microsoft's), so the
// plug-in locks through these. Where the compiler lacks the attributes (GCC, MSVC)
// the macros expand to nothing and the classes are plain wrappers.
//
// The analysis is turned on for plugin/ and ui/ (-Wthread-safety,
// -Wthread-safety-negative for REQUIRES(!mutex), -Wthread-safety-beta for
// ACQUIRED_BEFORE), as errors: in every Clang build, and in a Clang pass over those
// folders in the GCC build (cmake/ThreadSafety.cmake).
#pragma once

#include <mutex>

#if defined(__clang__)
#  define GORVANE_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#  define GORVANE_THREAD_ATTRIBUTE(x)
#endif

#define CAPABILITY(x) GORVANE_THREAD_ATTRIBUTE(capability(x))
#define SCOPED_CAPABILITY GORVANE_THREAD_ATTRIBUTE(scoped_lockable)
#define GUARDED_BY(x) GORVANE_THREAD_ATTRIBUTE(guarded_by(x))
#define ACQUIRED_BEFORE(...) GORVANE_THREAD_ATTRIBUTE(acquired_before(__VA_ARGS__))
#define REQUIRES(...) GORVANE_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
#define ACQUIRE(...) GORVANE_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) GORVANE_THREAD_ATTRIBUTE(try_acquire_capability(__VA_ARGS__))
#define RELEASE(...) GORVANE_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
#define ASSERT_CAPABILITY(x) GORVANE_THREAD_ATTRIBUTE(assert_capability(x))

namespace gorvane {

class CAPABILITY("mutex") Mutex {
public:
    void lock() ACQUIRE() { mutex.lock(); }
    bool tryLock() TRY_ACQUIRE(true) { return mutex.try_lock(); }
    void unlock() RELEASE() { mutex.unlock(); }
    // For REQUIRES(!mutex): "the caller does not hold it".
    const Mutex& operator!() const { return *this; }

private:
    std::mutex mutex;
};

// Holds the mutex for its scope, or until unlock().
class SCOPED_CAPABILITY MutexLock {
public:
    explicit MutexLock(Mutex& toLock) ACQUIRE(toLock) : mutex(toLock) { mutex.lock(); }
    // Calls `beforeWaiting` first when another thread holds the mutex.
    template <typename BeforeWaiting>
    MutexLock(Mutex& toLock, BeforeWaiting beforeWaiting) ACQUIRE(toLock) : mutex(toLock) {
        if (!mutex.tryLock()) {
            beforeWaiting();
            mutex.lock();
        }
    }
    ~MutexLock() RELEASE() {
        if (held) {
            mutex.unlock();
        }
    }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    void unlock() RELEASE() {
        mutex.unlock();
        held = false;
    }

private:
    Mutex& mutex;
    bool held = true;
};

// A thread the host names, as a capability: state only that thread touches is
// GUARDED_BY it, and the host's call on that thread asserts it. Nothing is locked.
class CAPABILITY("role") ThreadRole {
public:
    // The caller says it runs on this thread, as the host promises for its call.
    void assertCurrent() const ASSERT_CAPABILITY(this) {}
    const ThreadRole& operator!() const { return *this; }
};

} // namespace gorvane
