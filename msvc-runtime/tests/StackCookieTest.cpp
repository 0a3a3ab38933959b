// The /GS stack cookie: drawn at start (never the built-in default), and a buffer
// overrun that reaches the return address stops the process before the function
// returns, with STATUS_STACK_BUFFER_OVERRUN. The overrun runs in a child process.
#include "msvc-runtime/tests/Check.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" std::uintptr_t __security_cookie;

namespace {

char volatile firstByte;

// Writes `length` bytes into a 16-byte buffer; the length comes from the command
// line so the compiler cannot see the overrun.
__declspec(noinline) void fill(std::size_t length) {
    char buffer[16];
    std::memset(buffer, 'A', length);
    firstByte = buffer[0];
}

int child(std::size_t length) {
    std::printf("before\n");
    std::fflush(stdout);
    fill(length);
    std::printf("returned\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "fill") == 0) {
        return child(std::strtoull(argv[2], nullptr, 10));
    }

    CHECK(__security_cookie != 0x00002B992DDFA232ull);
    CHECK_EQ(__security_cookie >> 48, 0u);

    CHECK_CHILD("fill 15", 0ul, "before\nreturned\n");
    CHECK_CHILD("fill 200", static_cast<unsigned long>(STATUS_STACK_BUFFER_OVERRUN), "before\n");

    return msvcabi::finish();
}
