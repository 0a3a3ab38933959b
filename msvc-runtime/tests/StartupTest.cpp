// Static constructors, destructors and atexit, in an .exe and in a .dll loaded and
// unloaded at run time: constructors in order of definition; at the end, atexit
// functions and destructors newest first, a .dll's when it unloads (after its
// DllMain saw the detach), an .exe's at exit(). Each order is printed by a child
// process and compared whole.
#include "msvc-runtime/tests/Check.h"
#include "msvc-runtime/tests/LoudObject.h"

#include <cstdlib>
#include <cstring>

namespace {

LoudObject first("exe first");
LoudObject second("exe second");

void firstAtexit() {
    std::printf("exe atexit 1\n");
}
void secondAtexit() {
    std::printf("exe atexit 2\n");
}

const LoudObject& localStatic() {
    static LoudObject local("exe local static");
    return local;
}

int exeOrder() {
    std::printf("main\n");
    std::atexit(firstAtexit);
    localStatic();
    std::atexit(secondAtexit);
    return 0;
}

int dllOrder() {
    std::printf("load\n");
    HMODULE dll = LoadLibraryA("msvcabi_startup_dll.dll");
    if (!dll) {
        std::printf("LoadLibrary failed\n");
        return 1;
    }
    auto registerAtexit = reinterpret_cast<void (*)()>(GetProcAddress(dll, "registerAtexit"));
    registerAtexit();
    std::printf("unload\n");
    FreeLibrary(dll);
    std::printf("unloaded\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "exe") == 0) {
        return exeOrder();
    }
    if (argc == 2 && std::strcmp(argv[1], "dll") == 0) {
        return dllOrder();
    }

    CHECK_CHILD("exe", 0ul,
                "construct exe first\n"
                "construct exe second\n"
                "main\n"
                "construct exe local static\n"
                "exe atexit 2\n"
                "destroy exe local static\n"
                "exe atexit 1\n"
                "destroy exe second\n"
                "destroy exe first\n");

    CHECK_CHILD("dll", 0ul,
                "construct exe first\n"
                "construct exe second\n"
                "load\n"
                "construct dll first\n"
                "construct dll second\n"
                "DllMain attach\n"
                "unload\n"
                "DllMain detach\n"
                "dll atexit\n"
                "destroy dll second\n"
                "destroy dll first\n"
                "unloaded\n"
                "destroy exe second\n"
                "destroy exe first\n");
    return msvcabi::finish();
}
