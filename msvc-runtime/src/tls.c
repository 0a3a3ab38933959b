// Thread-local storage for one module:
// - the TLS directory (_tls_used) that lld-link points the image at, and the
//   template of the module's thread_local data between _tls_start and _tls_end;
// - _tls_index, which the loader fills and the compiler's code reads;
// - thread_local objects with dynamic initialization: the compiler puts their
//   initializers into .CRT$XDU; a thread that starts while the module is loaded
//   runs them at once (__dyn_tls_init, a TLS callback the compiler asks the linker
//   for), and on each use the compiler checks __tls_guard and calls
//   __dyn_tls_on_demand_init, which covers the threads that were there before;
// - their destructors: __tlregdtor keeps them per thread, and the TLS callback
//   runs them, newest first, when the thread ends.
#include "msvc-runtime/src/module.h"

#include <stdlib.h>
#include <windows.h>

ULONG _tls_index = 0;

#pragma data_seg(".tls")
char _tls_start = 0;
#pragma data_seg(".tls$ZZZ")
char _tls_end = 0;
#pragma data_seg()

void NTAPI __dyn_tls_init(PVOID module, DWORD reason, PVOID reserved);

#pragma section(".CRT$XLA", long, read)
#pragma section(".CRT$XLC", long, read)
#pragma section(".CRT$XLD", long, read)
#pragma section(".CRT$XLZ", long, read)
__declspec(allocate(".CRT$XLA")) PIMAGE_TLS_CALLBACK __xl_a = 0;
__declspec(allocate(".CRT$XLC")) PIMAGE_TLS_CALLBACK __rt_dyn_tls_init_callback = __dyn_tls_init;
__declspec(allocate(".CRT$XLD")) PIMAGE_TLS_CALLBACK __rt_tls_destructors_callback = __rt_tls_destructors;
__declspec(allocate(".CRT$XLZ")) PIMAGE_TLS_CALLBACK __xl_z = 0;

#pragma section(".rdata$T", long, read)
__declspec(allocate(".rdata$T")) const IMAGE_TLS_DIRECTORY64 _tls_used = {
    (ULONGLONG)&_tls_start, (ULONGLONG)&_tls_end, (ULONGLONG)&_tls_index, (ULONGLONG)(&__xl_a + 1), 0, 0};

#pragma section(".CRT$XDA", long, read)
#pragma section(".CRT$XDZ", long, read)
__declspec(allocate(".CRT$XDA")) _PVFV __xd_a[] = {0};
__declspec(allocate(".CRT$XDZ")) _PVFV __xd_z[] = {0};

__declspec(thread) unsigned char __tls_guard = 0;

void __cdecl __dyn_tls_on_demand_init(void) {
    if (__tls_guard) {
        return;
    }
    __tls_guard = 1;
    _initterm(__xd_a, __xd_z);
}

void NTAPI __dyn_tls_init(PVOID module, DWORD reason, PVOID reserved) {
    (void)module;
    (void)reserved;
    if (reason == DLL_THREAD_ATTACH) {
        __dyn_tls_on_demand_init();
    }
}

struct tls_destructor {
    _PVFV destroy;
    struct tls_destructor* next;
};

static __declspec(thread) struct tls_destructor* tls_destructors = 0;

int __cdecl __tlregdtor(_PVFV destroy) {
    struct tls_destructor* entry = malloc(sizeof *entry);
    if (!entry) {
        return -1;
    }
    entry->destroy = destroy;
    entry->next = tls_destructors;
    tls_destructors = entry;
    return 0;
}

void __stdcall __rt_tls_destructors(void* module, unsigned long reason, void* reserved) {
    (void)module;
    (void)reserved;
    if (reason != DLL_THREAD_DETACH && reason != DLL_PROCESS_DETACH) {
        return;
    }
    while (tls_destructors) {
        struct tls_destructor* entry = tls_destructors;
        tls_destructors = entry->next;
        entry->destroy();
        free(entry);
    }
}
