// The entry point of an .exe with main(): mainCRTStartup, which lld-link picks for
// a console program with main(); exe_start.c does what precedes main.
#include "msvc-runtime/src/module.h"

#include <stdlib.h>

int main(int argc, char** argv, char** envp);

int mainCRTStartup(void) {
    __rt_start_exe(0);
    exit(main(*__p___argc(), *__p___argv(), _get_initial_narrow_environment()));
}
