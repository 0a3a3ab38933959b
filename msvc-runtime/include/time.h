// Wine's time.h, with the timespec types and timespec_get and localtime_s it
// lacks (ucrtbase.dll exports the 64-bit functions; time_t is 64 bits on x64).
#pragma once

#include_next <time.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TIME_UTC 1

struct _timespec32 {
    __time32_t tv_sec;
    long tv_nsec;
};

struct _timespec64 {
    __time64_t tv_sec;
    long tv_nsec;
};

struct timespec {
    time_t tv_sec;
    long tv_nsec;
};

_ACRTIMP int __cdecl _timespec32_get(struct _timespec32*, int);
_ACRTIMP int __cdecl _timespec64_get(struct _timespec64*, int);

static inline int __cdecl timespec_get(struct timespec* const _Ts, int const _Base) {
    return _timespec64_get((struct _timespec64*)_Ts, _Base);
}

static inline errno_t __cdecl localtime_s(struct tm* const _Tm, time_t const* const _Time) {
    return _localtime64_s(_Tm, _Time);
}

#ifdef __cplusplus
}
#endif
