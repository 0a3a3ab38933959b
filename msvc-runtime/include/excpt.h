// Wine's excpt.h, with the structured-exception intrinsics Microsoft's header
// always declares (Wine only for its own builds): GetExceptionCode and its kin,
// which code inside __except filters calls.
#pragma once

#include_next <excpt.h>

#ifndef GetExceptionCode
#  define GetExceptionCode _exception_code
#  define GetExceptionInformation (struct _EXCEPTION_POINTERS*)_exception_info
#  define AbnormalTermination _abnormal_termination

#  ifdef __cplusplus
extern "C" {
#  endif
unsigned long __cdecl _exception_code(void);
void* __cdecl _exception_info(void);
int __cdecl _abnormal_termination(void);
#  ifdef __cplusplus
}
#  endif
#endif
