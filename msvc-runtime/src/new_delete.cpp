// operator new and delete over ucrtbase.dll's heap, which every module of the
// process shares: memory may be freed by another module than the one that took it.
// A failed allocation calls the new handler (_callnewh) and tries again while one
// is installed; then the throwing forms throw std::bad_alloc (std::bad_array_new_length
// for a size no allocation can have) and the nothrow forms return null.
#include <vcruntime_new.h>

#include <malloc.h>
#include <stdint.h>
#include <stdlib.h>

extern "C" _ACRTIMP int __cdecl _callnewh(size_t size);

[[noreturn]] static void throw_allocation_failure(size_t size) {
    if (size == SIZE_MAX) {
        throw std::bad_array_new_length();
    }
    throw std::bad_alloc();
}

void* __CRTDECL operator new(size_t size) {
    for (;;) {
        if (void* block = malloc(size ? size : 1)) {
            return block;
        }
        if (_callnewh(size) == 0) {
            throw_allocation_failure(size);
        }
    }
}

void* __CRTDECL operator new(size_t size, std::align_val_t alignment) {
    for (;;) {
        if (void* block = _aligned_malloc(size ? size : 1, static_cast<size_t>(alignment))) {
            return block;
        }
        if (_callnewh(size) == 0) {
            throw_allocation_failure(size);
        }
    }
}

void* __CRTDECL operator new[](size_t size) {
    return operator new(size);
}

void* __CRTDECL operator new[](size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}

void* __CRTDECL operator new(size_t size, std::nothrow_t const&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* __CRTDECL operator new[](size_t size, std::nothrow_t const&) noexcept {
    try {
        return operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

void* __CRTDECL operator new(size_t size, std::align_val_t alignment, std::nothrow_t const&) noexcept {
    try {
        return operator new(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

void* __CRTDECL operator new[](size_t size, std::align_val_t alignment, std::nothrow_t const&) noexcept {
    try {
        return operator new[](size, alignment);
    } catch (...) {
        return nullptr;
    }
}

void __CRTDECL operator delete(void* block) noexcept {
    free(block);
}

void __CRTDECL operator delete(void* block, size_t) noexcept {
    free(block);
}

void __CRTDECL operator delete(void* block, std::nothrow_t const&) noexcept {
    free(block);
}

void __CRTDECL operator delete[](void* block) noexcept {
    free(block);
}

void __CRTDECL operator delete[](void* block, size_t) noexcept {
    free(block);
}

void __CRTDECL operator delete[](void* block, std::nothrow_t const&) noexcept {
    free(block);
}

void __CRTDECL operator delete(void* block, std::align_val_t) noexcept {
    _aligned_free(block);
}

void __CRTDECL operator delete(void* block, size_t, std::align_val_t) noexcept {
    _aligned_free(block);
}

void __CRTDECL operator delete(void* block, std::align_val_t, std::nothrow_t const&) noexcept {
    _aligned_free(block);
}

void __CRTDECL operator delete[](void* block, std::align_val_t) noexcept {
    _aligned_free(block);
}

void __CRTDECL operator delete[](void* block, size_t, std::align_val_t) noexcept {
    _aligned_free(block);
}

void __CRTDECL operator delete[](void* block, std::align_val_t, std::nothrow_t const&) noexcept {
    _aligned_free(block);
}
