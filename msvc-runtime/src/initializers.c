// Static constructors, atexit and _onexit for one module.
#include "msvc-runtime/src/module.h"

#include <stdlib.h>

#pragma section(".CRT$XIA", long, read)
#pragma section(".CRT$XIZ", long, read)
#pragma section(".CRT$XCA", long, read)
#pragma section(".CRT$XCZ", long, read)
__declspec(allocate(".CRT$XIA")) _PIFV __xi_a[] = {0};
__declspec(allocate(".CRT$XIZ")) _PIFV __xi_z[] = {0};
__declspec(allocate(".CRT$XCA")) _PVFV __xc_a[] = {0};
__declspec(allocate(".CRT$XCZ")) _PVFV __xc_z[] = {0};

static int module_is_exe;
static _onexit_table_t module_onexit_table;

int __cdecl __rt_initialize_module(int is_exe) {
    module_is_exe = is_exe;
    if (!is_exe && _initialize_onexit_table(&module_onexit_table) != 0) {
        return 1;
    }
    if (_initterm_e(__xi_a, __xi_z) != 0) {
        return 1;
    }
    _initterm(__xc_a, __xc_z);
    return 0;
}

void __cdecl __rt_terminate_module(void) {
    _execute_onexit_table(&module_onexit_table);
}

// The compiler registers each static object's destructor here, right after its
// constructor ran, so they run in the reverse order of construction.
_onexit_t __cdecl _onexit(_onexit_t function) {
    int failed =
        module_is_exe ? _crt_atexit((_PVFV)function) : _register_onexit_function(&module_onexit_table, function);
    return failed ? NULL : function;
}

int __cdecl atexit(_PVFV function) {
    return _onexit((_onexit_t)function) ? 0 : -1;
}
