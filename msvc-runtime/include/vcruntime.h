// The base of Microsoft's C++ runtime headers: the macros and types that the STL
// headers and the other vcruntime headers build on. Wine ships the C runtime's
// headers (corecrt.h and the rest) but not this one; it is written here from what
// its users need, and keeps Microsoft's names because the STL uses them.
#pragma once

#include <corecrt.h>
#include <vadefs.h>

#define _VCRUNTIME_H
#define _CRT_PACKING 8
#define _HAS_EXCEPTIONS 1
#define _VCRTIMP __declspec(dllimport)
#define _CRTIMP __declspec(dllimport)
#define __CRTDECL __cdecl
#define _VCRT_NOALIAS __declspec(noalias)
#define _VCRT_RESTRICT __declspec(restrict)
#define _VCRT_ALLOCATOR __declspec(allocator)
#define _CRTRESTRICT
#define _CRTALLOCATOR
#define _VCRT_JIT_INTRINSIC
#define _CRT_GUARDOVERFLOW
#define _CRT_HYBRIDPATCHABLE
// msvcp140.dll's functions are called through the import library's stubs; its data
// is marked _CRTIMP2_IMPORT by the STL itself.
#define _CRTIMP2
#define _MRTIMP2
// The satellite DLLs: msvcp140_1.dll (memory resources), msvcp140_2.dll (special
// math functions).
#define _CRT_SATELLITE_1 __declspec(dllimport)
#define _CRT_SATELLITE_2 __declspec(dllimport)
#define _CRT_SATELLITE_CODECVT_IDS __declspec(dllimport)
#define _CRT_SATELLITE_CODECVT_IDS_NOIMPORT
// Per-process and per-appdomain globals differ only under /clr.
#define _PGLOBAL
#define _AGLOBAL
// Calling conventions that differ only under /clr, which this build never uses.
#define __CLR_OR_THIS_CALL
#define __CLRCALL_OR_CDECL __cdecl
#define __CLRCALL_PURE_OR_CDECL __cdecl
#define __CLRCALL_PURE_OR_STDCALL __stdcall

// The language level the STL compiles for.
#ifdef _MSVC_LANG
#  define _STL_LANG _MSVC_LANG
#elif defined(__cplusplus)
#  define _STL_LANG __cplusplus
#else
#  define _STL_LANG 0L
#endif
#ifndef _HAS_CXX17
#  define _HAS_CXX17 (_STL_LANG > 201402L)
#endif
#ifndef _HAS_CXX20
#  define _HAS_CXX20 (_HAS_CXX17 && _STL_LANG > 201703L)
#endif
#ifndef _HAS_CXX23
#  define _HAS_CXX23 (_HAS_CXX20 && _STL_LANG > 202002L)
#endif

#ifndef _HAS_NODISCARD
#  define _HAS_NODISCARD 1
#endif
#if _HAS_NODISCARD
#  define _NODISCARD [[nodiscard]]
#else
#  define _NODISCARD
#endif
#define _CRT_BEGIN_C_HEADER extern "C" {
#define _CRT_END_C_HEADER }

#ifdef __cplusplus
#  define _CRT_BEGIN_C_HEADER_IMPL extern "C" {
#endif

#define _CRT_STRINGIZE_(x) #x
#define _CRT_STRINGIZE(x) _CRT_STRINGIZE_(x)
#define _CRT_WIDE_(s) L##s
#define _CRT_WIDE(s) _CRT_WIDE_(s)
#define _CRT_CONCATENATE_(a, b) a##b
#define _CRT_CONCATENATE(a, b) _CRT_CONCATENATE_(a, b)
#define _CRT_APPEND(a, b) _CRT_CONCATENATE(a, b)
#define _CRT_UNPARENTHESIZE_(...) __VA_ARGS__
#define _CRT_UNPARENTHESIZE(...) _CRT_UNPARENTHESIZE_ __VA_ARGS__

#ifndef _CRT_DEPRECATE_TEXT
#  define _CRT_DEPRECATE_TEXT(text) __declspec(deprecated(text))
#endif
#ifndef _CRT_INSECURE_DEPRECATE
#  define _CRT_INSECURE_DEPRECATE(replacement)
#endif

#ifndef _UNALIGNED
#  define _UNALIGNED __unaligned
#endif

#define _CRT_ALIGN(x) __declspec(align(x))

#ifndef _CRT_SECURE_CPP_NOTHROW
#  define _CRT_SECURE_CPP_NOTHROW throw()
#endif

#ifdef __cplusplus
extern "C++" {
template <typename T, size_t N>
char (*__countof_helper(_UNALIGNED T (&)[N]))[N];
}
#  define __crt_countof(a) (sizeof(*__countof_helper(a)) + 0)
#else
#  define __crt_countof(a) (sizeof(a) / sizeof(a[0]))
#endif
#ifndef _countof
#  define _countof __crt_countof
#endif

#ifdef __cplusplus
#  define _CRT_HAS_CXX17 (__cplusplus >= 201703L || _MSVC_LANG >= 201703L)
#else
#  define _CRT_HAS_CXX17 0
#endif
#define _CRT_BUILD_DESKTOP_APP 1

#ifdef __cplusplus
typedef bool __vcrt_bool;
#else
typedef _Bool __vcrt_bool;
#endif

#pragma pack(push, _CRT_PACKING)

#ifdef __cplusplus
extern "C" {
#endif

// The stack-overrun check that /GS compiles into every function with a buffer on
// its stack; each module has its own cookie (msvc-runtime/src/security_cookie.cpp).
extern uintptr_t __security_cookie;
void __cdecl __security_init_cookie(void);
void __cdecl __security_check_cookie(uintptr_t cookie);
__declspec(noreturn) void __cdecl __report_gsfailure(uintptr_t cookie);

#ifdef __cplusplus
}
#endif

#pragma pack(pop)
