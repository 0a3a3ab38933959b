// The terminate and unexpected handlers. Replaces Wine's eh.h, which declares
// terminate() and its friends with C++ linkage: ucrtbase.dll exports them under
// their plain C names.
#pragma once

#include <vcruntime.h>

#pragma pack(push, _CRT_PACKING)

extern "C" {
typedef void(__cdecl* terminate_handler)();
typedef void(__cdecl* terminate_function)();
typedef void(__cdecl* unexpected_handler)();
typedef void(__cdecl* unexpected_function)();

struct _EXCEPTION_POINTERS;
typedef void(__cdecl* _se_translator_function)(unsigned int, struct _EXCEPTION_POINTERS*);

_ACRTIMP __declspec(noreturn) void __cdecl abort();
_ACRTIMP __declspec(noreturn) void __cdecl terminate() throw();
_ACRTIMP terminate_handler __cdecl set_terminate(terminate_handler _NewHandler) throw();
_ACRTIMP terminate_handler __cdecl _get_terminate();
_VCRTIMP void __cdecl unexpected() noexcept(false);
_VCRTIMP unexpected_handler __cdecl set_unexpected(unexpected_handler _NewHandler) throw();
_VCRTIMP unexpected_handler __cdecl _get_unexpected();
_VCRTIMP _se_translator_function __cdecl _set_se_translator(_se_translator_function _NewTranslator);
}

#pragma pack(pop)
