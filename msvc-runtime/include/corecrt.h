// Wine's corecrt.h, with what Microsoft's has and Wine's lacks:
// - struct _Mbstatet, which is mbstate_t (wchar.h keeps Wine's int out of the way);
// - _CRT_SECURE_INVALID_PARAMETER, the STL's way to stop on a broken precondition.
#pragma once

#include_next <corecrt.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _Mbstatet {
    unsigned long _Wchar;
    unsigned short _Byte;
    unsigned short _State;
} _Mbstatet;

_ACRTIMP __declspec(noreturn) void __cdecl _invalid_parameter_noinfo_noreturn(void);

#ifdef __cplusplus
}
#endif

#ifndef _CRT_SECURE_INVALID_PARAMETER
#  define _CRT_SECURE_INVALID_PARAMETER(expr) _invalid_parameter_noinfo_noreturn()
#endif
