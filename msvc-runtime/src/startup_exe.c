// The entry point of an .exe: mainCRTStartup, which lld-link picks for a console
// program with main(). The order is that of Microsoft's runtime: the stack cookie
// before anything that could check it, then the C runtime's arguments, the
// module's initializers, main, and exit(), which runs the atexit functions.
#include "module.h"

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv, char** envp);
void __cdecl __security_init_cookie(void);
_ACRTIMP int __cdecl _register_thread_local_exe_atexit_callback(void(__stdcall*)(void*, unsigned long, void*));

int mainCRTStartup(void) {
    __security_init_cookie();
    _set_app_type(_crt_console_app);
    _configure_narrow_argv(_crt_argv_unexpanded_arguments);
    _initialize_narrow_environment();
    _register_thread_local_exe_atexit_callback(__rt_tls_destructors);
    if (__rt_initialize_module(1) != 0) {
        _exit(255);
    }
    exit(main(*__p___argc(), *__p___argv(), _get_initial_narrow_environment()));
}
