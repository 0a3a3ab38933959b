// The private header of Microsoft's runtime that the compiled part of its STL
// (third_party/msstl/stl/src) includes: the runtime's own heap helpers and the
// one ucrtbase.dll function it uses that no public header declares. Written for
// the files this build compiles.
#pragma once

#include <malloc.h>
#include <stdlib.h>

extern "C" _ACRTIMP unsigned int __cdecl ___lc_codepage_func(void);

#define _malloc_crt malloc
#define _calloc_crt calloc
#define _free_crt free
// calloc checks count * size for overflow.
#define _malloc_crt_t(type, count) static_cast<type*>(_calloc_crt((count), sizeof(type)))

// Owns a block from the runtime's heap.
template <class T>
class __crt_unique_heap_ptr {
public:
    __crt_unique_heap_ptr(T* block = nullptr) noexcept : _Block(block) {}
    __crt_unique_heap_ptr(__crt_unique_heap_ptr&& other) noexcept : _Block(other.release()) {}
    __crt_unique_heap_ptr& operator=(__crt_unique_heap_ptr&& other) noexcept {
        _free_crt(_Block);
        _Block = other.release();
        return *this;
    }
    __crt_unique_heap_ptr(__crt_unique_heap_ptr const&) = delete;
    __crt_unique_heap_ptr& operator=(__crt_unique_heap_ptr const&) = delete;
    ~__crt_unique_heap_ptr() { _free_crt(_Block); }

    T* get() const noexcept { return _Block; }
    T* release() noexcept {
        T* block = _Block;
        _Block = nullptr;
        return block;
    }
    explicit operator bool() const noexcept { return _Block != nullptr; }

private:
    T* _Block;
};
