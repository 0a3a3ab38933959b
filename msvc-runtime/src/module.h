// What the pieces of the static runtime share inside one module (an .exe or a
// .dll): the tables of initializers the compiler fills and the module's start and
// end. Every module links its own copy of the static runtime.
#pragma once

#include <corecrt_startup.h>

#ifdef __cplusplus
extern "C" {
#endif

// The compiler puts a pointer to each C++ dynamic initializer into .CRT$XCU
// (.CRT$XCL for init_seg(lib)) and C initializers into .CRT$XI*; the linker sorts
// the sections by name, so the markers in .CRT$XCA and .CRT$XCZ bracket them.
extern _PIFV __xi_a[], __xi_z[];
extern _PVFV __xc_a[], __xc_z[];

// Runs the module's initializers. An .exe registers its atexit functions with
// ucrtbase.dll (exit() runs them); a .dll keeps its own table, run when it unloads.
// Returns 0 when every C initializer succeeded.
int __cdecl __rt_initialize_module(int is_exe);
// A .dll's end: its atexit functions and static destructors, newest first.
void __cdecl __rt_terminate_module(void);

// An .exe's start before main or wmain (wide nonzero): the cookie, the C runtime's
// arguments and environment, the initializers; ends the process when one fails.
void __cdecl __rt_start_exe(int wide);

// Runs the thread's thread_local destructors (tls.c); an .exe hands it to
// ucrtbase.dll, which calls it from exit() before the atexit functions.
void __stdcall __rt_tls_destructors(void* module, unsigned long reason, void* reserved);

#ifdef __cplusplus
}
#endif
