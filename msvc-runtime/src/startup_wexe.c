// The entry point of an .exe with wmain(): wmainCRTStartup, which lld-link picks for
// a console program with wmain(); exe_start.c does what precedes wmain.
#include "msvc-runtime/src/module.h"

#include <stdlib.h>

int wmain(int argc, wchar_t** argv, wchar_t** envp);

int wmainCRTStartup(void) {
    __rt_start_exe(1);
    exit(wmain(*__p___argc(), *__p___wargv(), _get_initial_wide_environment()));
}
