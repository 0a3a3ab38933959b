// The .dll of StartupTest.cpp: prints its start and end through the one C runtime
// the process shares.
#include "msvc-runtime/tests/LoudObject.h"

#include <cstdio>
#include <cstdlib>

#include <windows.h>

namespace {

LoudObject first("dll first");
LoudObject second("dll second");

void dllAtexit() {
    std::printf("dll atexit\n");
}

} // namespace

extern "C" __declspec(dllexport) void registerAtexit() {
    std::atexit(dllAtexit);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        std::printf("DllMain attach\n");
    } else if (reason == DLL_PROCESS_DETACH) {
        std::printf("DllMain detach\n");
    }
    return TRUE;
}
