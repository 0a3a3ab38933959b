// The .dll of StartupTest.cpp: prints its start and end through the one C runtime
// the process shares.
#include <cstdio>
#include <cstdlib>

#include <windows.h>

namespace {

struct Loud {
    const char* name;
    explicit Loud(const char* n) : name(n) { std::printf("construct %s\n", name); }
    ~Loud() { std::printf("destroy %s\n", name); }
};

Loud first("dll first");
Loud second("dll second");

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
