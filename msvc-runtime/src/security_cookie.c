// The stack-overrun check of /GS. The compiler stores __security_cookie XOR the
// stack pointer below the buffers of a function at entry and passes it back to
// __security_check_cookie before returning; an overrun that reaches the return
// address changes it on the way. Each module draws its own cookie at start, before
// any function with a check returns, and a mismatch ends the process at once with
// STATUS_STACK_BUFFER_OVERRUN, as Microsoft's runtime does: no handler of the
// broken program runs.
//
// Compiled without /GS: these functions run before the cookie is drawn or after it
// was found broken.
#include <intrin.h>
#include <stdint.h>
#include <windows.h>

#define DEFAULT_SECURITY_COOKIE 0x00002B992DDFA232ull

uintptr_t __security_cookie = DEFAULT_SECURITY_COOKIE;
uintptr_t __security_cookie_complement = ~DEFAULT_SECURITY_COOKIE;

void __cdecl __security_init_cookie(void) {
    if (__security_cookie != DEFAULT_SECURITY_COOKIE) {
        return;
    }
    FILETIME now;
    LARGE_INTEGER counter;
    GetSystemTimeAsFileTime(&now);
    QueryPerformanceCounter(&counter);
    uintptr_t cookie = ((uintptr_t)now.dwHighDateTime << 32) ^ now.dwLowDateTime;
    cookie ^= GetCurrentThreadId();
    cookie ^= GetCurrentProcessId();
    cookie ^= ((uintptr_t)counter.QuadPart << 32) ^ (uintptr_t)counter.QuadPart;
    cookie ^= (uintptr_t)&cookie;
    // The top 16 bits stay clear, as Microsoft's do: a string overrun then cannot
    // write a matching cookie.
    cookie &= 0x0000FFFFFFFFFFFFull;
    if (cookie == DEFAULT_SECURITY_COOKIE) {
        ++cookie;
    }
    __security_cookie = cookie;
    __security_cookie_complement = ~cookie;
}

__declspec(noreturn) void __cdecl __report_gsfailure(uintptr_t cookie) {
    (void)cookie;
    if (IsProcessorFeaturePresent(PF_FASTFAIL_AVAILABLE)) {
        __fastfail(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE);
    }
    TerminateProcess(GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
    for (;;) {
    }
}

void __cdecl __security_check_cookie(uintptr_t cookie) {
    if (cookie != __security_cookie) {
        __report_gsfailure(cookie);
    }
}
