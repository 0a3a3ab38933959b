// The stack probe (__chkstk) that every frame larger than a page calls: such a
// frame works; and one larger than the whole stack of its thread is stopped at the
// stack's guard page (STATUS_STACK_OVERFLOW) instead of writing past it, which it
// only can if the probe touches the pages in order. That one runs in a child.
#include "msvc-runtime/tests/Check.h"

#include <cstring>

namespace {

// Fills a large local array from its far end (the lowest address) first, and sums
// a byte of each page.
template <std::size_t frameBytes>
__declspec(noinline) unsigned sumOfFrame(unsigned seed) {
    volatile unsigned char block[frameBytes];
    for (std::size_t i = 0; i < frameBytes; ++i) {
        block[i] = static_cast<unsigned char>(seed + i);
    }
    unsigned sum = 0;
    for (std::size_t i = 0; i < frameBytes; i += 4096) {
        sum += block[i];
    }
    return sum;
}

constexpr std::size_t largeFrame = 256 * 1024;
// Larger than any thread's stack here.
constexpr std::size_t tooLargeFrame = 64 * 1024 * 1024;

unsigned expectedSum(unsigned seed) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < largeFrame; i += 4096) {
        sum += static_cast<unsigned char>(seed + i);
    }
    return sum;
}

template <std::size_t frameBytes>
DWORD WINAPI runFrame(void* seed) {
    return sumOfFrame<frameBytes>(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(seed)));
}

// Runs a frame on a thread of its own with a stack of `stackBytes`.
template <std::size_t frameBytes>
DWORD onThreadWithStack(std::size_t stackBytes, unsigned seed) {
    HANDLE thread =
        CreateThread(nullptr, stackBytes, runFrame<frameBytes>, reinterpret_cast<void*>(std::uintptr_t{seed}),
                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    WaitForSingleObject(thread, INFINITE);
    DWORD result = 0;
    GetExitCodeThread(thread, &result);
    CloseHandle(thread);
    return result;
}

// The child's crash is expected: it ends with the exception's code as its exit
// code, without a debugger (Wine starts one for an unhandled stack overflow).
LONG WINAPI exitWithExceptionCode(EXCEPTION_POINTERS* exception) {
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "too-large") == 0) {
        SetUnhandledExceptionFilter(exitWithExceptionCode);
        std::printf("start\n");
        std::fflush(stdout);
        onThreadWithStack<tooLargeFrame>(1024 * 1024, 3);
        std::printf("survived\n");
        return 0;
    }

    CHECK_EQ(sumOfFrame<largeFrame>(1), expectedSum(1));
    CHECK_EQ(onThreadWithStack<largeFrame>(1024 * 1024, 2), expectedSum(2));

    CHECK_CHILD("too-large", static_cast<unsigned long>(STATUS_STACK_OVERFLOW), "start\n");

    return msvcabi::finish();
}
