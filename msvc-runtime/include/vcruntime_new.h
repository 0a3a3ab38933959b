// operator new and delete as Microsoft's runtime declares them, std::nothrow and
// std::align_val_t. Each module carries its own operators (msvc-runtime/src/new_delete.cpp)
// over the one shared heap of ucrtbase.dll, so memory may be freed by another module.
#pragma once

#include <vcruntime_exception.h>

#pragma pack(push, _CRT_PACKING)
#pragma push_macro("new")
#undef new

extern "C++" {

namespace std {
// A type of its own keeps an alignment apart from a size in overload resolution: operator
// delete(p, size_t{64}) picks the sized form, operator delete(p, std::align_val_t{64}) the aligned
// one.
enum class align_val_t : size_t {};

struct nothrow_t {
    // Explicit, so a bare {} argument cannot turn into a nothrow_t and select a nothrow overload.
    explicit nothrow_t() = default;
};

extern nothrow_t const nothrow;
} // namespace std

// Never returns null: a size of 0 is raised to 1 for malloc, and failure leaves by an exception.
_NODISCARD _VCRT_ALLOCATOR void* __CRTDECL operator new(size_t _Size);
// Wraps the throwing form and catches everything, so the new handler still runs first and even an
// exception thrown by the handler becomes null.
_NODISCARD _VCRT_ALLOCATOR void* __CRTDECL operator new(size_t _Size, std::nothrow_t const&) noexcept;
_NODISCARD _VCRT_ALLOCATOR void* __CRTDECL operator new[](size_t _Size);
_NODISCARD _VCRT_ALLOCATOR void* __CRTDECL operator new[](size_t _Size, std::nothrow_t const&) noexcept;
void __CRTDECL operator delete(void* _Block) noexcept;
void __CRTDECL operator delete(void* _Block, std::nothrow_t const&) noexcept;
void __CRTDECL operator delete[](void* _Block) noexcept;
void __CRTDECL operator delete[](void* _Block, std::nothrow_t const&) noexcept;
// The size is ignored; the block goes to free() as in the unsized form.
void __CRTDECL operator delete(void* _Block, size_t _Size) noexcept;
void __CRTDECL operator delete[](void* _Block, size_t _Size) noexcept;

#ifdef __cpp_aligned_new
// The block comes from _aligned_malloc, so only an aligned delete, which calls _aligned_free, may
// release it; plain free() would be handed a pointer it did not allocate. The alignment must be a
// power of two.
_NODISCARD _VCRT_ALLOCATOR void* __CRTDECL operator new(size_t _Size, std::align_val_t _Al);
_NODISCARD _VCRT_ALLOCATOR void* __CRTDECL operator new(size_t _Size, std::align_val_t _Al,
                                                        std::nothrow_t const&) noexcept;
_NODISCARD _VCRT_ALLOCATOR void* __CRTDECL operator new[](size_t _Size, std::align_val_t _Al);
_NODISCARD _VCRT_ALLOCATOR void* __CRTDECL operator new[](size_t _Size, std::align_val_t _Al,
                                                          std::nothrow_t const&) noexcept;
void __CRTDECL operator delete(void* _Block, std::align_val_t _Al) noexcept;
void __CRTDECL operator delete(void* _Block, std::align_val_t _Al, std::nothrow_t const&) noexcept;
void __CRTDECL operator delete[](void* _Block, std::align_val_t _Al) noexcept;
void __CRTDECL operator delete[](void* _Block, std::align_val_t _Al, std::nothrow_t const&) noexcept;
void __CRTDECL operator delete(void* _Block, size_t _Size, std::align_val_t _Al) noexcept;
void __CRTDECL operator delete[](void* _Block, size_t _Size, std::align_val_t _Al) noexcept;
#endif

#ifndef __PLACEMENT_NEW_INLINE
#  define __PLACEMENT_NEW_INLINE
// Allocates nothing: the caller's storage must already be large enough and aligned for the object.
_NODISCARD inline void* __CRTDECL operator new(size_t, void* _Where) noexcept {
    return _Where;
}
// Runs when a constructor throws during placement new; the storage stays the caller's, so nothing
// is freed.
inline void __CRTDECL operator delete(void*, void*) noexcept {}
#endif

#ifndef __PLACEMENT_VEC_NEW_INLINE
#  define __PLACEMENT_VEC_NEW_INLINE
_NODISCARD inline void* __CRTDECL operator new[](size_t, void* _Where) noexcept {
    return _Where;
}
inline void __CRTDECL operator delete[](void*, void*) noexcept {}
#endif

} // extern "C++"

#pragma pop_macro("new")
#pragma pack(pop)
