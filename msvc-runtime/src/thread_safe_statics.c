// Thread-safe initialization of function-local statics. For each such static the
// compiler keeps a guard int: 0 before initialization, -1 while a thread runs the
// initializer, then the epoch at which it finished. Its fast path compares the guard
// with this thread's _Init_thread_epoch (the last epoch the thread has seen) and
// calls _Init_thread_header only when the static may not be ready; a guard of -1
// after the header means this thread runs the initializer and then calls
// _Init_thread_footer, or _Init_thread_abort when the initializer throws. Threads
// that arrive meanwhile wait until the static is ready or the initializer gave up.
#include <limits.h>
#include <windows.h>

enum { uninitialized = 0, being_initialized = -1 };

__declspec(thread) int _Init_thread_epoch = INT_MIN;

static int global_epoch = INT_MIN;
static SRWLOCK guard_lock = SRWLOCK_INIT;
static CONDITION_VARIABLE guard_changed = CONDITION_VARIABLE_INIT;
static volatile LONG waiting_threads = 0;

void __cdecl _Init_thread_header(int* guard) {
    AcquireSRWLockExclusive(&guard_lock);
    while (*guard == being_initialized) {
        InterlockedIncrement(&waiting_threads);
        SleepConditionVariableSRW(&guard_changed, &guard_lock, INFINITE, 0);
        InterlockedDecrement(&waiting_threads);
    }
    if (*guard == uninitialized) {
        *guard = being_initialized;
    } else {
        _Init_thread_epoch = global_epoch;
    }
    ReleaseSRWLockExclusive(&guard_lock);
}

void __cdecl _Init_thread_footer(int* guard) {
    AcquireSRWLockExclusive(&guard_lock);
    ++global_epoch;
    *guard = global_epoch;
    _Init_thread_epoch = global_epoch;
    ReleaseSRWLockExclusive(&guard_lock);
    WakeAllConditionVariable(&guard_changed);
}

void __cdecl _Init_thread_abort(int* guard) {
    AcquireSRWLockExclusive(&guard_lock);
    *guard = uninitialized;
    ReleaseSRWLockExclusive(&guard_lock);
    WakeAllConditionVariable(&guard_changed);
}

// How many threads wait for another thread's initializer: lets a test order two
// threads racing a static without sleeping.
long __cdecl __rt_init_thread_waiting(void) {
    return waiting_threads;
}
