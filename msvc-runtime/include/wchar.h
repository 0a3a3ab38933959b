// Wine's wchar.h with two repairs:
// - mbstate_t is Microsoft's struct _Mbstatet (corecrt.h), not Wine's int: the name is part of
//   msvcp140.dll's exported names (codecvt<wchar_t, char, _Mbstatet>, ...) and the
//   size is part of every stream's layout. Wine's declarations are read under other
//   names and declared again below with the right type.
// - the functions Wine leaves out: fwide, mbsinit, wcstold and the va_list wscanf
//   family.
#pragma once

#include <corecrt.h>

#define mbstate_t __wine_int_mbstate_t
#define mbrlen __wine_mbrlen
#define mbrtowc __wine_mbrtowc
#define mbsrtowcs __wine_mbsrtowcs
#define wcrtomb __wine_wcrtomb
#define wcsrtombs __wine_wcsrtombs
#include_next <wchar.h>
#undef mbstate_t
#undef mbrlen
#undef mbrtowc
#undef mbsrtowcs
#undef wcrtomb
#undef wcsrtombs

#ifdef __cplusplus
extern "C" {
#endif

typedef _Mbstatet mbstate_t;

_ACRTIMP size_t __cdecl mbrlen(char const*, size_t, mbstate_t*);
_ACRTIMP size_t __cdecl mbrtowc(wchar_t*, char const*, size_t, mbstate_t*);
_ACRTIMP size_t __cdecl mbsrtowcs(wchar_t*, char const**, size_t, mbstate_t*);
_ACRTIMP size_t __cdecl wcrtomb(char*, wchar_t, mbstate_t*);
_ACRTIMP size_t __cdecl wcsrtombs(char*, wchar_t const**, size_t, mbstate_t*);
_ACRTIMP int __cdecl fwide(FILE*, int);
_ACRTIMP int __cdecl mbsinit(mbstate_t const*);
_ACRTIMP long double __cdecl wcstold(wchar_t const*, wchar_t**);

static inline int __cdecl vfwscanf(FILE* _Stream, wchar_t const* _Format, va_list _Args) {
    return __stdio_common_vfwscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, _Stream, _Format, NULL, _Args);
}

static inline int __cdecl vwscanf(wchar_t const* _Format, va_list _Args) {
    return vfwscanf(stdin, _Format, _Args);
}

static inline int __cdecl vswscanf(wchar_t const* _Buffer, wchar_t const* _Format, va_list _Args) {
    return __stdio_common_vswscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, _Buffer, (size_t)-1, _Format, NULL, _Args);
}

#ifdef __cplusplus
}
#endif
