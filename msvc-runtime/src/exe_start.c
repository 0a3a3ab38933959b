// What an .exe does before main or wmain, in the order of Microsoft's runtime: the
// stack cookie before anything that could check it, then the C runtime's arguments
// and environment (narrow or wide), the thread_local destructors handed to
// ucrtbase, the module's initializers. The entry point then calls main and exit(),
// which runs the atexit functions.
#include "msvc-runtime/src/module.h"

#include <stdio.h>
#include <stdlib.h>

void __cdecl __security_init_cookie(void);
_ACRTIMP int __cdecl _register_thread_local_exe_atexit_callback(void(__stdcall*)(void*, unsigned long, void*));

void __cdecl __rt_start_exe(int wide) {
    __security_init_cookie();
    _set_app_type(_crt_console_app);
    if (wide) {
        _configure_wide_argv(_crt_argv_unexpanded_arguments);
        _initialize_wide_environment();
    } else {
        _configure_narrow_argv(_crt_argv_unexpanded_arguments);
        _initialize_narrow_environment();
    }
    _register_thread_local_exe_atexit_callback(__rt_tls_destructors);
    if (__rt_initialize_module(1) != 0) {
        _exit(255);
    }
}
