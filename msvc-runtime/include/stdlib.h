// Wine's stdlib.h, with four repairs:
// - atexit and _onexit are the module's own (msvc-runtime/src/initializers.c), as in
//   Microsoft's header; Wine declares them imported from the C runtime DLL, which
//   has no such export. Wine's declarations are read under other names.
// - the quick_exit pair and _set_abort_behavior it lacks;
// - errno's names, which Microsoft's STL expects after <cstdlib> (std::stoi and
//   friends test ERANGE).
#pragma once

#define atexit __wine_atexit
#define _onexit __wine__onexit
#include_next <stdlib.h>
#undef atexit
#undef _onexit
#include <errno.h>

#ifdef __cplusplus
extern "C" {
#endif

int __cdecl atexit(void(__cdecl* _Function)(void));
_onexit_t __cdecl _onexit(_onexit_t _Function);

_ACRTIMP __declspec(noreturn) void __cdecl quick_exit(int _Code);
_ACRTIMP unsigned int __cdecl _set_abort_behavior(unsigned int _Flags, unsigned int _Mask);
_ACRTIMP int __cdecl _crt_at_quick_exit(void(__cdecl* _Function)(void));

static inline int __cdecl at_quick_exit(void(__cdecl* _Function)(void)) {
    return _crt_at_quick_exit(_Function);
}

#ifdef __cplusplus
}
#endif
