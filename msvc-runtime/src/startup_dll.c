// The entry point of a .dll: _DllMainCRTStartup, which lld-link picks for a DLL.
// On load: the stack cookie, then the module's initializers, then DllMain; on
// unload: DllMain, then the DLL's own atexit functions and static destructors,
// then the names that type_info::name() made.
#include "msvc-runtime/src/module.h"

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);
void __cdecl __security_init_cookie(void);
void __cdecl __rt_release_type_names(void);

BOOL WINAPI _DllMainCRTStartup(HINSTANCE module, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        __security_init_cookie();
        if (__rt_initialize_module(0) != 0) {
            return FALSE;
        }
        if (!DllMain(module, reason, reserved)) {
            __rt_terminate_module();
            __rt_release_type_names();
            return FALSE;
        }
        return TRUE;
    }
    BOOL result = DllMain(module, reason, reserved);
    if (reason == DLL_PROCESS_DETACH) {
        __rt_terminate_module();
        __rt_release_type_names();
    }
    return result;
}
