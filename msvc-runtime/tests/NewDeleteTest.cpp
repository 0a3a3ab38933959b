// operator new and delete: plain, array, aligned and nothrow forms; a failed
// allocation throws std::bad_alloc (std::bad_array_new_length for an array whose
// size overflows) or returns null for nothrow. (The new handler is not tested:
// Wine 8's ucrtbase.dll does not keep the one _set_new_handler installs.)
#include "msvc-runtime/tests/Check.h"

#include <cstdint>
#include <new>

namespace {

struct alignas(64) CacheLine {
    char bytes[64];
};

// Sizes no heap can give; volatile so that the compiler cannot see them.
volatile std::size_t impossibleBytes = SIZE_MAX / 2;
volatile std::size_t overflowingCount = SIZE_MAX / sizeof(int) + 2;

// The compiler may drop an allocation whose block nobody uses; this one is used.
void* volatile keep = nullptr;

template <class T>
T* kept(T* block) {
    keep = block;
    return block;
}

} // namespace

int main() {
    int* one = new int(7);
    CHECK_EQ(*one, 7);
    delete one;

    int* many = new int[1000]();
    CHECK_EQ(many[999], 0);
    delete[] many;

    // Distinct blocks even for zero bytes.
    void* empty1 = ::operator new(0);
    void* empty2 = ::operator new(0);
    CHECK(empty1 != nullptr && empty2 != nullptr && empty1 != empty2);
    ::operator delete(empty1);
    ::operator delete(empty2);

    CacheLine* lines = new CacheLine[3];
    CHECK_EQ(reinterpret_cast<std::uintptr_t>(lines) % 64, 0u);
    delete[] lines;

    CHECK(kept(new (std::nothrow) char[impossibleBytes]) == nullptr);
    CHECK(kept(::operator new(impossibleBytes, std::align_val_t{64}, std::nothrow)) == nullptr);

    bool threwBadAlloc = false;
    try {
        char* never = kept(new char[impossibleBytes]);
        delete[] never;
    } catch (const std::bad_array_new_length&) {
        CHECK(!"a failed allocation is not an overflowing array size");
    } catch (const std::bad_alloc& failure) {
        threwBadAlloc = true;
        CHECK_EQ(std::string(failure.what()), "bad allocation");
    }
    CHECK(threwBadAlloc);

    bool threwBadLength = false;
    try {
        int* never = kept(new int[overflowingCount]);
        delete[] never;
    } catch (const std::bad_array_new_length& failure) {
        threwBadLength = true;
        CHECK_EQ(std::string(failure.what()), "bad array new length");
    }
    CHECK(threwBadLength);

    return msvcabi::finish();
}
