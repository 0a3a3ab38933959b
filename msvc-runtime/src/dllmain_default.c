// The DllMain of a DLL that defines none. The linker takes this file from the
// library only when the DLL's own objects leave DllMain undefined.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    (void)module;
    (void)reason;
    (void)reserved;
    return TRUE;
}
